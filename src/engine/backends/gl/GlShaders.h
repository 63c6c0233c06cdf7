#pragma once

namespace Engine::GlShaders {

// Shared by every mesh shader: per-vertex position, normal and UV, and per instance a model matrix,
// a UV transform, a colour and four corner colours at the mesh's UV corners (0,0), (0,1), (1,1),
// (1,0), blended by the vertex's UV (all white unless the batch gives them).
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aUvTransform;
layout(location = 8) in vec4 aColor;
layout(location = 9) in vec4 aCorner0;
layout(location = 10) in vec4 aCorner1;
layout(location = 11) in vec4 aCorner2;
layout(location = 12) in vec4 aCorner3;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 bottom = mix(aCorner0, aCorner3, aUv.x);
    vec4 top = mix(aCorner1, aCorner2, aUv.x);
    vColor = aColor * mix(bottom, top, aUv.y);
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    // Inverse transpose keeps normals right under mirroring and uneven scale.
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    gl_Position = uProjection * uView * world;
}
)";

// Soft, glossy silicone: wrapped diffuse, a soft highlight over a broad sheen, a faint rim. A
// surface seen from its back (a popped dome's hollow) is lit from the viewer's side and shaded a
// little darker, with its colour pushed away from grey so a dark yellow stays yellow, not olive.
inline constexpr const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uBaseMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uLightIntensity;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uWrap;
uniform float uGloss;
uniform float uSpecular;
uniform float uRim;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    bool hollow = !gl_FrontFacing;
    if (hollow) n = -n;
    vec3 l = normalize(-uLightDir);
    vec3 v = normalize(uCameraPos - vWorldPos);
    float diffuse = max((dot(n, l) + uWrap) / (1.0 + uWrap), 0.0);
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float highlight = (pow(nh, uGloss) + 0.12 * pow(nh, uGloss * 0.3)) * uSpecular;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
    vec4 base = uColor * vColor * texture(uBaseMap, vUv);
    vec3 lit = base.rgb * (uAmbient + uLightColor * uLightIntensity * diffuse);
    if (hollow) {
        float grey = dot(lit, vec3(0.299, 0.587, 0.114));
        lit = max(mix(vec3(grey), lit, 1.35), 0.0) * 0.86;
        highlight *= 0.8;
    }
    lit += uLightColor * uLightIntensity * highlight + rim * mix(vec3(1.0), base.rgb, 0.35);
    fragColor = vec4(lit, base.a);
}
)";

inline constexpr const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uBaseMap;
out vec4 fragColor;
void main() {
    fragColor = uColor * vColor * texture(uBaseMap, vUv);
}
)";

}  // namespace Engine::GlShaders
