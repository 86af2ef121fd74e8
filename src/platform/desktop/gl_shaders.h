/*
 * Keeps shader sources as string constants, to be compiled at run time in vertex and fragment
 * pairs. The depth vertex source reads the same attribute locations as the lit one, so one vertex
 * layout can feed both. For outlines, a white mask is grown one direction at a time, and the
 * composite subtracts the mask from its grown copy. Varyings must match by name and type within a
 * pair, and uniform names must match the strings the C++ side looks up.
 */
#pragma once

// GLSL sources of the desktop renderer. Written for OpenGL 3.3 core and kept within what
// OpenGL ES 3.0 offers (no geometry shaders, no double precision, explicit locations only for
// vertex inputs).
namespace kavo::shaders {

// The model matrix arrives as its four columns in locations 4 to 7, which lets it advance per
// instance instead of per vertex. vLightPos is passed on undivided: the division by w has to
// happen after interpolation.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  // Scales are uniform or nearly so: the model matrix turns normals well enough.
  vNormal = normalize(mat3(model) * aNormal);
  vUv = aUv;
  vLightPos = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// uLightDir must have unit length, since the dot products use it as given. Shadow takes light clip
// space from -1..1 to 0..1 and counts points outside the map as lit. A surface facing the light
// gets the bias uShadowBias.x; at dot 0 it gets the larger of both values. The highlight fades
// with the shadow, the rim does not. A TEXTURED define has to go after the #version line, which
// GLSL wants first.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uHasShadow;
uniform vec3 uLightDir;     // towards the light
uniform vec3 uCameraPos;
uniform vec2 uShadowTexel;
uniform vec2 uShadowBias;   // least depth bias, and the bias at a grazing light
out vec4 fragColor;

float Shadow(vec3 n) {
  if (uHasShadow == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = max(uShadowBias.y * (1.0 - dot(n, uLightDir)), uShadowBias.x);
  // 2 x 2 taps 1.1 texels either side of the point, each one filtered over 2 x 2 texels by the
  // sampler: as soft as 3 x 3 taps 1.5 texels apart (an edge's shade differs by less than a
  // tenth), at less than half the cost.
  vec2 d = 1.1 * uShadowTexel;
  float z = p.z - bias;
  float sum = texture(uShadowMap, vec3(p.x - d.x, p.y - d.y, z)) +
              texture(uShadowMap, vec3(p.x + d.x, p.y - d.y, z)) +
              texture(uShadowMap, vec3(p.x - d.x, p.y + d.y, z)) +
              texture(uShadowMap, vec3(p.x + d.x, p.y + d.y, z));
  return sum * 0.25;
}

// x to the 48th by squaring, and cubed: what pow gives, with a few multiplications instead of
// a logarithm and an exponential.
float Pow48(float x) {
  float x3 = x * x * x;
  float x6 = x3 * x3;
  float x12 = x6 * x6;
  float x24 = x12 * x12;
  return x24 * x24;
}

float Cube(float x) { return x * x * x; }

void main() {
  vec4 base = uColor;
  // Two programs from this source, with and without a picture: a uniform's branch costs a
  // software renderer both of its ways.
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
  if (uLit == 0) {
    fragColor = vec4(base.rgb + uEmission, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorldPos);
  float diffuse = max(dot(n, uLightDir), 0.0);
  float shadow = Shadow(n);
  // Sky above, warm floor bounce below: gentle shading that keeps colours saturated.
  vec3 ambient = mix(vec3(0.40, 0.38, 0.36), vec3(0.50, 0.53, 0.60), n.y * 0.5 + 0.5);
  vec3 h = normalize(uLightDir + v);
  float specular = Pow48(max(dot(n, h), 0.0)) * 0.25 * shadow;
  float rim = Cube(1.0 - max(dot(n, v), 0.0)) * 0.08;
  vec3 lit = base.rgb * (ambient + vec3(0.56) * diffuse * shadow) + vec3(specular + rim);
  fragColor = vec4(lit + uEmission, base.a);
}
)";

// Multiplies the two matrices before the position, while the lit source transforms the position
// twice. Rounding can differ, so depths from the two need not be bit for bit equal.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

// Takes no varyings, so it can follow a vertex stage that writes only gl_Position. The outline
// passes read just the red channel of the result.
inline constexpr const char* kMaskFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Full-screen triangle for the post passes.
inline constexpr const char* kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of a max filter: grows the outline mask by `uRadius` pixels.
inline constexpr const char* kDilateFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMask;
uniform vec2 uStep;
uniform int uRadius;
out vec4 fragColor;
void main() {
  float m = 0.0;
  for (int i = -10; i <= 10; ++i) {
    if (i < -uRadius || i > uRadius) continue;
    m = max(m, texture(uMask, vUv + uStep * float(i)).r);
  }
  fragColor = vec4(m);
}
)";

// Inside the shape 1 - 1 leaves 0 and the pixel is discarded; in the ring around it 1 - 0 gives
// the full colour. A filtered border of 0.25 under a grown 1 gives 0.75 of uColor's alpha. The
// colour is not premultiplied, so blending must use the source alpha.
inline constexpr const char* kOutlineCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMask;
uniform sampler2D uGrown;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  float inside = texture(uMask, vUv).r;
  float grown = texture(uGrown, vUv).r;
  float edge = clamp(grown - inside, 0.0, 1.0);
  if (edge <= 0.0) discard;
  fragColor = vec4(uColor.rgb, uColor.a * edge);
}
)";

// Textured, tinted quads: sprites, particles, interface images and text.
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Text coverage sits in the red channel and scales alpha alone, so a glyph keeps its vertex
// colour. Nearly transparent pixels are discarded rather than blended.
inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 colour only, 1 texture rgba, 2 texture alpha (text)
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uMode == 1) c *= texture(uTexture, vUv);
  else if (uMode == 2) c.a *= texture(uTexture, vUv).r;
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace kavo::shaders
