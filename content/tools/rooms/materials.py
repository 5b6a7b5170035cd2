"""Room surface materials: a few procedural master materials (GLSL beside the
JSON), instances with their colours, and Lite versions for the lower display
tiers with the tier map that pairs them."""

ORIGINALS = "/Game/Rooms/Materials"
LITE = "/Game/Dunivo2/Materials_Lite"


def path(folder, name):
    return "%s/%s.%s" % (folder, name, name)


def mat(name):
    """Object path of a room material (original version)."""
    return path(ORIGINALS, name)


NOISE_GLSL = """// Value noise on world positions (cm) shared by the room materials.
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
"""

INCLUDE = '#include "%s/RoomNoise.glsl"\n' % ORIGINALS

SHADERS = {
    "M_Plaster": """// Painted plaster: a soft cloudy variation of the paint colour.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 C = RoomFaceCoords(M.WorldPosition, M.VertexNormal);
  float N = RoomFbm2(C * NoiseScale);
  float Fine = RoomNoise2(C * NoiseScale * 14.0);
  M.BaseColor = BaseColor.rgb * (1.0 + (N - 0.5) * NoiseAmount * 2.0 + (Fine - 0.5) * NoiseAmount * 0.6);
  M.Roughness = Roughness;
  M.Specular = 0.35;
}
""",
    "M_Wood": """// Wood: planks PlankWidth cm wide with staggered end joints, rings and fibres.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 C = RoomFaceCoords(M.WorldPosition, M.VertexNormal);
  float Along = C.x, Across = C.y;
  float Plank = PlankWidth > 0.0 ? floor(Across / PlankWidth) : 0.0;
  float Joint = PlankWidth > 0.0 ? floor((Along + RoomHash(vec3(Plank, 3.0, 1.0)) * PlankLength) / PlankLength) : 0.0;
  float Seed = RoomHash(vec3(Plank, Joint, 7.0));
  float Warp = RoomFbm(vec3(Along * 0.02, Across * 0.35, Seed * 50.0)) * 6.0;
  // Rings and fibres fade to their mean where a pixel spans them, so they never beat against the pixels.
  float Footprint = length(fwidth(C));
  float RingsFade = 1.0 - smoothstep(0.6, 1.4, Footprint * GrainScale);
  float FibreFade = 1.0 - smoothstep(0.12, 0.3, Footprint);
  float Rings = 0.5 + 0.5 * sin((Across + Warp + Seed * 40.0) * GrainScale) * RingsFade;
  float Fibre = mix(0.5, RoomNoise(vec3(Along * 0.05, Across * 4.0, Seed * 9.0)), FibreFade);
  vec3 Col = mix(BaseColor.rgb, GrainColor.rgb, Rings * 0.55 + Fibre * 0.25);
  Col *= 0.88 + Seed * 0.24;
  if (PlankWidth > 0.0) {
    float E = min(fract(Across / PlankWidth), 1.0 - fract(Across / PlankWidth)) * PlankWidth;
    float J = min(fract((Along + RoomHash(vec3(Plank, 3.0, 1.0)) * PlankLength) / PlankLength),
                  1.0 - fract((Along + RoomHash(vec3(Plank, 3.0, 1.0)) * PlankLength) / PlankLength)) * PlankLength;
    Col *= mix(0.45, 1.0, smoothstep(0.0, 0.25, min(E, J)));
  }
  M.BaseColor = Col;
  M.Roughness = Roughness + Fibre * 0.1;
  M.ClearCoat = ClearCoat;
  M.ClearCoatRoughness = 0.25;
}
""",
    "M_Concrete": """// Concrete: large cloudy patches, fine speckle and a few pores.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 P = RoomFaceCoords(M.WorldPosition, M.VertexNormal);
  float Cloud = RoomFbm2(P * 0.012);
  float Speck = RoomNoise2(P * 0.9);
  float Pore = step(0.93, RoomNoise2(P * 0.45 + vec2(5.0)));
  vec3 Col = BaseColor.rgb * (0.82 + Cloud * 0.36) * (0.94 + Speck * 0.12);
  M.BaseColor = Col * (1.0 - Pore * 0.35);
  M.Roughness = Roughness + (Speck - 0.5) * 0.1;
  M.Specular = 0.4;
}
""",
    "M_Fabric": """// Upholstery: a fine weave with soft mottling.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 P = M.WorldPosition * WeaveScale;
  // The weave shows close up only: it fades out before a pixel spans a thread.
  float Fade = 1.0 - smoothstep(0.4, 1.2, length(fwidth(P)));
  float W = 0.5 + 0.25 * (sin(P.x + P.z) + sin(P.y - P.z)) * Fade;
  float Mottle = RoomFbm(M.WorldPosition * 0.05);
  M.BaseColor = BaseColor.rgb * (0.85 + W * 0.15) * (0.9 + Mottle * 0.2);
  M.Roughness = 0.95;
  M.Specular = 0.25;
}
""",
    "M_Stone": """// Polished stone: veins through a mottled ground, clear-coated.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 P = M.WorldPosition * VeinScale;
  float Warp = RoomFbm(P * 1.5) * 6.0;
  float Vein = pow(1.0 - abs(sin(P.x + P.y * 0.6 + Warp)), 12.0);
  float Ground = RoomFbm(M.WorldPosition * 0.08);
  vec3 Col = BaseColor.rgb * (0.9 + Ground * 0.2);
  M.BaseColor = mix(Col, VeinColor.rgb, Vein * VeinColor.a);
  M.Roughness = Roughness;
  M.ClearCoat = 0.6;
  M.ClearCoatRoughness = 0.08;
}
""",
    "M_Glass": """// Clear glass: thin, slightly tinted, strongly reflective at grazing angles.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 V = normalize(M.CameraPosition - M.WorldPosition);
  float Fresnel = pow(1.0 - abs(dot(V, normalize(M.VertexNormal))), 4.0);
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
  M.Specular = 0.5;
  M.Opacity = clamp(Opacity + Fresnel * 0.5, 0.0, 1.0);
}
""",
}

LITE_SHADERS = {
    "M_Plaster": """// Painted plaster, flat.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
  M.Specular = 0.35;
}
""",
    "M_Wood": """// Wood, plank seams only.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 A = abs(M.VertexNormal);
  float Across = A.z > 0.7 ? M.WorldPosition.y : M.WorldPosition.z;
  float E = PlankWidth > 0.0 ? min(fract(Across / PlankWidth), 1.0 - fract(Across / PlankWidth)) * PlankWidth : 1.0;
  M.BaseColor = mix(BaseColor.rgb, GrainColor.rgb, 0.3) * mix(0.5, 1.0, smoothstep(0.0, 0.25, E));
  M.Roughness = Roughness;
  M.ClearCoat = ClearCoat;
}
""",
    "M_Concrete": """// Concrete, flat.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
  M.Specular = 0.4;
}
""",
    "M_Fabric": """// Upholstery, flat.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = 0.95;
  M.Specular = 0.25;
}
""",
    "M_Stone": """// Polished stone without veins.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
}
""",
}


def _v(name, default):
    return {"Name": name, "Type": "Vector", "Default": list(default)}


def _s(name, default):
    return {"Name": name, "Type": "Scalar", "Default": default}


MASTERS = {
    "M_Plaster": {"Parameters": [_v("BaseColor", (0.85, 0.83, 0.8, 1)), _s("Roughness", 0.88),
                                 _s("NoiseAmount", 0.05), _s("NoiseScale", 0.02)]},
    "M_Wood": {"Parameters": [_v("BaseColor", (0.55, 0.36, 0.2, 1)), _v("GrainColor", (0.32, 0.19, 0.09, 1)),
                              _s("PlankWidth", 18), _s("PlankLength", 140), _s("GrainScale", 2.2),
                              _s("Roughness", 0.5), _s("ClearCoat", 0.2)]},
    "M_Concrete": {"Parameters": [_v("BaseColor", (0.5, 0.5, 0.48, 1)), _s("Roughness", 0.8)]},
    "M_Fabric": {"Parameters": [_v("BaseColor", (0.4, 0.4, 0.42, 1)), _s("WeaveScale", 6.0)]},
    "M_Stone": {"Parameters": [_v("BaseColor", (0.9, 0.9, 0.88, 1)), _v("VeinColor", (0.45, 0.45, 0.47, 0.6)),
                               _s("VeinScale", 0.03), _s("Roughness", 0.18)]},
    "M_Glass": {"BlendMode": "Translucent", "TwoSided": True,
                "Parameters": [_v("BaseColor", (0.85, 0.92, 0.92, 1)), _s("Opacity", 0.18), _s("Roughness", 0.25)]},
}

# name -> (parent master or "lit" for the engine's lit material, parameters)
INSTANCES = {
    "MI_Paint_WarmWhite": ("M_Plaster", {"BaseColor": (0.86, 0.84, 0.79, 1)}),
    "MI_Paint_Greige": ("M_Plaster", {"BaseColor": (0.72, 0.68, 0.61, 1)}),
    "MI_Paint_Sage": ("M_Plaster", {"BaseColor": (0.55, 0.62, 0.53, 1)}),
    "MI_Paint_Mist": ("M_Plaster", {"BaseColor": (0.66, 0.72, 0.76, 1)}),
    "MI_Paint_Terracotta": ("M_Plaster", {"BaseColor": (0.66, 0.4, 0.3, 1)}),
    "MI_Ceiling_White": ("M_Plaster", {"BaseColor": (0.9, 0.9, 0.88, 1), "NoiseAmount": 0.02}),
    "MI_Wood_Oak": ("M_Wood", {"BaseColor": (0.66, 0.48, 0.3, 1), "GrainColor": (0.45, 0.3, 0.16, 1)}),
    "MI_Wood_Walnut": ("M_Wood", {"BaseColor": (0.36, 0.22, 0.13, 1), "GrainColor": (0.2, 0.11, 0.06, 1),
                                  "PlankWidth": 0}),
    "MI_Wood_Ash": ("M_Wood", {"BaseColor": (0.78, 0.68, 0.54, 1), "GrainColor": (0.62, 0.52, 0.38, 1),
                               "PlankWidth": 0}),
    "MI_Wood_Door": ("M_Wood", {"BaseColor": (0.5, 0.33, 0.2, 1), "GrainColor": (0.34, 0.21, 0.11, 1),
                                "PlankWidth": 0, "GrainScale": 1.6}),
    "MI_Concrete_Floor": ("M_Concrete", {"BaseColor": (0.56, 0.55, 0.52, 1), "Roughness": 0.65}),
    "MI_Concrete_Grey": ("M_Concrete", {"BaseColor": (0.45, 0.45, 0.44, 1)}),
    "MI_Concrete_Outdoor": ("M_Concrete", {"BaseColor": (0.42, 0.41, 0.38, 1), "Roughness": 0.95}),
    "MI_Fabric_Grey": ("M_Fabric", {"BaseColor": (0.36, 0.37, 0.39, 1)}),
    "MI_Fabric_Linen": ("M_Fabric", {"BaseColor": (0.78, 0.74, 0.66, 1)}),
    "MI_Fabric_Blue": ("M_Fabric", {"BaseColor": (0.16, 0.25, 0.4, 1)}),
    "MI_Fabric_Mustard": ("M_Fabric", {"BaseColor": (0.72, 0.52, 0.16, 1)}),
    "MI_Fabric_Rug": ("M_Fabric", {"BaseColor": (0.62, 0.57, 0.5, 1), "WeaveScale": 1.2}),
    "MI_Stone_Counter": ("M_Stone", {}),
    "MI_Stone_Dark": ("M_Stone", {"BaseColor": (0.12, 0.12, 0.13, 1), "VeinColor": (0.6, 0.6, 0.6, 0.35)}),
    "MI_Glass_Clear": ("M_Glass", {}),
    "MI_Glass_Shower": ("M_Glass", {"BaseColor": (0.8, 0.9, 0.9, 1), "Opacity": 0.12}),
    "MI_Metal_Steel": ("lit", {"BaseColor": (0.75, 0.75, 0.76, 1), "Metallic": 1.0, "Roughness": 0.28}),
    "MI_Metal_Black": ("lit", {"BaseColor": (0.05, 0.05, 0.05, 1), "Metallic": 0.8, "Roughness": 0.45}),
    "MI_Metal_Brass": ("lit", {"BaseColor": (0.78, 0.6, 0.32, 1), "Metallic": 1.0, "Roughness": 0.3}),
    "MI_Chrome": ("lit", {"BaseColor": (0.9, 0.9, 0.9, 1), "Metallic": 1.0, "Roughness": 0.2}),
    "MI_Mirror": ("lit", {"BaseColor": (0.95, 0.95, 0.95, 1), "Metallic": 1.0, "Roughness": 0.15}),
    "MI_Ceramic_White": ("lit", {"BaseColor": (0.78, 0.78, 0.76, 1), "Roughness": 0.25, "ClearCoat": 0.3,
                                 "ClearCoatRoughness": 0.05}),
    "MI_Lacquer_White": ("lit", {"BaseColor": (0.74, 0.74, 0.72, 1), "Roughness": 0.3, "ClearCoat": 0.4}),
    "MI_Lacquer_Green": ("lit", {"BaseColor": (0.2, 0.32, 0.27, 1), "Roughness": 0.35, "ClearCoat": 0.4}),
    "MI_Plastic_Black": ("lit", {"BaseColor": (0.03, 0.03, 0.03, 1), "Roughness": 0.4}),
    "MI_Terracotta": ("lit", {"BaseColor": (0.55, 0.27, 0.16, 1), "Roughness": 0.85}),
    "MI_Leaf": ("lit", {"BaseColor": (0.1, 0.3, 0.09, 1), "Roughness": 0.55}),
    "MI_Soil": ("lit", {"BaseColor": (0.12, 0.08, 0.05, 1), "Roughness": 1.0}),
    "MI_Grass": ("lit", {"BaseColor": (0.16, 0.3, 0.1, 1), "Roughness": 0.95}),
    "MI_Paper": ("lit", {"BaseColor": (0.85, 0.82, 0.75, 1), "Roughness": 0.9}),
    "MI_Book_Red": ("lit", {"BaseColor": (0.45, 0.1, 0.08, 1), "Roughness": 0.7}),
    "MI_Book_Blue": ("lit", {"BaseColor": (0.1, 0.18, 0.35, 1), "Roughness": 0.7}),
    "MI_Screen": ("lit", {"BaseColor": (0.01, 0.01, 0.012, 1), "Roughness": 0.1, "Specular": 0.8}),
    # Lamp shades and bulbs: their glow is the light group's fixture colour.
    "MI_Lamp_Warm": ("lit", {"BaseColor": (0.95, 0.9, 0.8, 1), "Roughness": 0.6,
                             "EmissiveColor": (6.0, 4.6, 3.0, 1)}),
    "MI_Lamp_Neutral": ("lit", {"BaseColor": (0.95, 0.95, 0.95, 1), "Roughness": 0.5,
                                "EmissiveColor": (6.0, 5.6, 5.0, 1)}),
    "MI_Lamp_Strip": ("lit", {"BaseColor": (1.0, 1.0, 1.0, 1), "Roughness": 0.5,
                              "EmissiveColor": (9.0, 7.6, 5.6, 1)}),
}


LIT = "M_Lit"
SHADERS[LIT] = """// Plain lit surface: colour, roughness, metal, clear coat and glow.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
  M.Metallic = Metallic;
  M.Specular = Specular;
  M.ClearCoat = ClearCoat;
  M.ClearCoatRoughness = ClearCoatRoughness;
  M.EmissiveColor = EmissiveColor.rgb;
}
"""
MASTERS[LIT] = {"Parameters": [_v("BaseColor", (0.5, 0.5, 0.5, 1)), _s("Roughness", 0.5), _s("Metallic", 0.0),
                               _s("Specular", 0.5), _s("ClearCoat", 0.0), _s("ClearCoatRoughness", 0.1),
                               _v("EmissiveColor", (0, 0, 0, 1))]}


def _material(spec, shader, params=None):
    """A material whose parameter defaults are the master's, overridden by params."""
    params = params or {}
    decls = []
    for d in spec["Parameters"]:
        d = dict(d)
        if d["Name"] in params:
            v = params[d["Name"]]
            d["Default"] = list(v) if isinstance(v, tuple) else v
        decls.append(d)
    unknown = set(params) - {d["Name"] for d in decls}
    if unknown:
        raise ValueError("unknown parameters %s" % sorted(unknown))
    return {"Class": "Material", "BlendMode": spec.get("BlendMode", "Opaque"), "ShadingModel": "DefaultLit",
            "TwoSided": spec.get("TwoSided", False), "Shader": shader, "Parameters": decls}


def write_all(out):
    """Writes every material through out(content path, text) and returns the
    tier map entries [(original, lite)]. Each surface material is a material of
    its own that shares its master's shader file and sets its defaults."""
    import json

    def dump(folder, name, body):
        out("%s/%s.json" % (folder, name), json.dumps(body, indent=2) + "\n")

    out("%s/RoomNoise.glsl" % ORIGINALS, NOISE_GLSL)
    entries = []
    for name, spec in MASTERS.items():
        out("%s/%s.frag.glsl" % (ORIGINALS, name), (INCLUDE if name != LIT else "") + SHADERS[name])
        dump(ORIGINALS, name, _material(spec, name + ".frag.glsl"))
        if name in LITE_SHADERS:
            out("%s/%s_Lite.frag.glsl" % (LITE, name), LITE_SHADERS[name])
            dump(LITE, name + "_Lite", _material(spec, name + "_Lite.frag.glsl"))
            entries.append((mat(name), path(LITE, name + "_Lite")))
    for name, (parent, params) in INSTANCES.items():
        master = LIT if parent == "lit" else parent
        dump(ORIGINALS, name, _material(MASTERS[master], master + ".frag.glsl", params))
        if master in LITE_SHADERS:
            dump(LITE, name + "_Lite", _material(MASTERS[master], master + "_Lite.frag.glsl", params))
            entries.append((mat(name), path(LITE, name + "_Lite")))
    return entries
