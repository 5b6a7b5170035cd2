#pragma once
// Test images for benchmarks.
#include <algorithm>
#include <cmath>

#include "engine/io/image/ImageCodecs.h"

// A photo-like 2K tile: smooth veins with fine grain, different per seed.
inline FImage Tile2K(int32 Seed) {
  FImage I;
  I.Width = I.Height = 2048;
  I.BGRA.resize(size_t(I.Width) * I.Height * 4);
  uint32 Noise = 2166136261u + uint32(Seed);
  for (int32 Y = 0; Y < I.Height; ++Y) {
    for (int32 X = 0; X < I.Width; ++X) {
      Noise = Noise * 1664525u + 1013904223u;
      const double Vein = std::sin((X + Seed * 97) * 0.011 + std::sin(Y * 0.007) * 3.0);
      uint8* P = &I.BGRA[(size_t(Y) * I.Width + X) * 4];
      const int32 Base = 170 + int32(Vein * 40) + int32(Noise >> 28);
      P[0] = uint8(std::clamp(Base - 12, 0, 255));
      P[1] = uint8(std::clamp(Base - 4, 0, 255));
      P[2] = uint8(std::clamp(Base, 0, 255));
      P[3] = 255;
    }
  }
  return I;
}

