// Value noise on world positions (cm) shared by the room materials.
float RoomHash(vec3 P) {
  P = fract(P * 0.3183099 + vec3(0.71, 0.113, 0.419));
  P *= 17.0;
  return fract(P.x * P.y * P.z * (P.x + P.y + P.z));
}
float RoomNoise(vec3 X) {
  vec3 I = floor(X);
  vec3 F = fract(X);
  F = F * F * (3.0 - 2.0 * F);
  return mix(mix(mix(RoomHash(I), RoomHash(I + vec3(1, 0, 0)), F.x),
                 mix(RoomHash(I + vec3(0, 1, 0)), RoomHash(I + vec3(1, 1, 0)), F.x), F.y),
             mix(mix(RoomHash(I + vec3(0, 0, 1)), RoomHash(I + vec3(1, 0, 1)), F.x),
                 mix(RoomHash(I + vec3(0, 1, 1)), RoomHash(I + vec3(1, 1, 1)), F.x), F.y), F.z);
}
// Three octaves, scaled to the range four gave (a fourth adds under 1/16 and costs 8 hashes).
float RoomFbm(vec3 X) {
  float Sum = 0.0, Amp = 0.5;
  for (int I = 0; I < 3; ++I) {
    Sum += Amp * RoomNoise(X);
    X = X * 2.03 + vec3(1.7, 9.2, 3.1);
    Amp *= 0.5;
  }
  return Sum * (0.9375 / 0.875);
}
// The same on a face's 2D coordinates, for flat walls, floors and ceilings: 4 hashes an octave, not 8.
float RoomHash2(vec2 P) {
  P = fract(P * 0.3183099 + vec2(0.71, 0.113));
  P *= 17.0;
  return fract(P.x * P.y * (P.x + P.y));
}
float RoomNoise2(vec2 X) {
  vec2 I = floor(X);
  vec2 F = fract(X);
  F = F * F * (3.0 - 2.0 * F);
  return mix(mix(RoomHash2(I), RoomHash2(I + vec2(1, 0)), F.x),
             mix(RoomHash2(I + vec2(0, 1)), RoomHash2(I + vec2(1, 1)), F.x), F.y);
}
float RoomFbm2(vec2 X) {
  float Sum = 0.0, Amp = 0.5;
  for (int I = 0; I < 3; ++I) {
    Sum += Amp * RoomNoise2(X);
    X = X * 2.03 + vec2(1.7, 9.2);
    Amp *= 0.5;
  }
  return Sum * (0.9375 / 0.875);
}
// Along-grain and across-grain coordinates on a face: floors run along X,
// walls and fronts along their horizontal direction.
vec2 RoomFaceCoords(vec3 P, vec3 N) {
  vec3 A = abs(N);
  if (A.z > 0.7) return vec2(P.x, P.y);
  if (A.x > A.y) return vec2(P.y, P.z);
  return vec2(P.x, P.z);
}
