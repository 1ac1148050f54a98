// RenderShaders: the GLSL sources of the renderer (lit meshes, shadow depth, particles, lines, the
// interface), written in the common subset of GLSL 3.30 and GLSL ES 3.00 (GlShader adds the version).
#pragma once

namespace ty::shaders {

// Each instance brings its model matrix as four columns in locations 3 to 6, the ones
// RenderSystem::BindInstances sets up, so the numbers must change in both places. The normal
// leaves here at whatever length the model's scale gives it, and the fragment shader normalises
// it. vLight is the same world point in the light's clip space, which Shadow() divides by w and
// maps from -1..1 to 0..1 to look up the shadow map.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Built once per LitVariant: DefinesOf(variant) goes before it and sets SHADOW_TAPS to 0, 4 or 5.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uShininess;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowTapSpread;
uniform vec3 uCameraPosition;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

#if SHADOW_TAPS > 0
float Shadow(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // Surfaces turned away from the light need more bias.
    float bias = uShadowTexel * (1.0 + 2.0 * (1.0 - abs(dot(n, uLightDirection))));
    float z = p.z - bias;
    // Filtered taps (each a 2 × 2 compare) around the point soften the edge; five weigh the centre too.
    float d = uShadowTapSpread * uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy + vec2(d, d), z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-d, d), z));
    s += texture(uShadowMap, vec3(p.xy + vec2(d, -d), z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-d, -d), z));
#if SHADOW_TAPS == 5
    return (s + texture(uShadowMap, vec3(p.xy, z)) * 2.0) / 6.0;
#else
    return s * 0.25;
#endif
}
#endif

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    if (uUnlit != 0) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
#if SHADOW_TAPS > 0
    float lit = mix(1.0, diffuse > 0.0 ? Shadow(n) : 1.0, uShadowStrength);
#else
    float lit = 1.0;
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Matte materials skip the highlight: the same for every pixel of a draw, so a software rasteriser
    // skips the power too.
    float specular = 0.0;
    if (uShininess > 0.0) {
        vec3 halfway = normalize(toLight + toEye);
        float gloss = mix(8.0, 96.0, uShininess);
        specular = pow(max(dot(n, halfway), 0.0), gloss) * uShininess * 0.6 * step(0.0, dot(n, toLight));
    }
    // A touch of rim light keeps dark sides readable against the sky.
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    float rim = edge * edge * edge * 0.12;
    vec3 color = base.rgb * (ambient + uLightColor * diffuse * lit) + uLightColor * specular * lit +
                 ambient * rim + uEmission;
    fragColor = vec4(color, base.a);
}
)";

// Reads locations 0 and 3 to 6 as the lit vertex shader does, so the same vertex arrays and
// BindInstances serve both passes. The light matrix must be the one the lit shader later gets, or
// shadows would land beside their casters.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// The shadow framebuffer has no colour attachment, so this colour goes nowhere; the pass exists
// for the depth that the rasteriser writes.
inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Builds a camera-facing square without a corner buffer: both attributes advance once per
// instance, and the corner comes from the bits of gl_VertexID. Vertices 0, 1, 2, 3 give (-1,-1),
// (1,-1), (-1,1), (1,1), the order a triangle strip needs. The corners span two units, so the size
// in w is halved: size 3 reaches 1.5 to each side of the centre.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 world = aCentreSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (aCentreSize.w * 0.5);
    vColor = aColor;
    vCorner = corner;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Rounds the square into a soft disc. vCorner has length 0 at the centre, 1 at the middle of a
// side and about 1.41 at a corner. Alpha is full up to 0.55, half at 0.775 and zero from 1 on,
// where the pixel is dropped before blending.
inline constexpr const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.55, 1.0, length(vCorner));
    if (edge <= 0.0)
        discard;
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

// Takes positions already in world space: DrawLines widens the lines into triangles on the CPU, so
// there is no model matrix.
inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Lines are unlit; the colour's alpha takes effect through the blending that DrawLines turns on.
inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A rectangle over the whole window as two triangles (0,0 1,0 1,1 and 0,0 1,1 0,1), sampling the
// scene.
inline constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    int k = gl_VertexID > 2 ? gl_VertexID - 2 : gl_VertexID;
    if (gl_VertexID == 3)
        k = 0;
    vec2 corner = vec2(k == 1 || k == 2 ? 1.0 : 0.0, k >= 2 ? 1.0 : 0.0);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Forces alpha to 1, so whatever blending left in the scene's alpha does not reach the window.
inline constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Feeds both overlay fragment shaders, so its outputs must match the inputs of each. Positions are
// flat, at z 0, in the units that uProjection maps to the window.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Multiplies colour and texel, so one program serves text and images: a white opaque texel leaves
// the vertex colour as it is, and a texel with alpha 0.5 halves its opacity.
inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Interface triangles on the atlas's white texel: the texture would multiply by one.
inline constexpr const char* kOverlayFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace ty::shaders
