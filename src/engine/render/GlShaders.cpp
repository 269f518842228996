/*
 * Holds the GLSL text of the renderer's programs as string literals, which stay valid for the
 * whole run. The scene shaders call Grade and Vignette from the two common blocks, so those must
 * come before them. Variants are chosen by macros: SHADOWS changes what the lit vertex shader
 * hands to its fragment shader, so both must be built with the same setting, while WATER,
 * VIGNETTE, SHARPEN and HALF switch single steps. The `in` and `out` names must agree within a
 * pair, and the attribute locations with the vertex arrays that feed them.
 */
#include "engine/render/GlShaders.h"

namespace vh::engine
{

// Lighting is worked out per vertex (the meshes are faceted, so it looks the same) and only the shadow test
// and the vignette are left to the fragments: software rasterisers and phone GPUs are both short of fill
// rate. The water's sway, rim and sheen are built into programs of their own (WATER): a branch on a uniform
// costs both of its sides on a software rasteriser. Colour grading is an affine change of colour, so applying it per
// vertex gives the same picture as a full-screen pass would, without the pass.

const char* GlShaders::Common()
{
    // Scales the colour, mixes it with its own grey (saturation 0 gives grey, 1 changes nothing),
    // then stretches it around 0.5: a contrast of 1.2 takes 0.8 to 0.86. There is no clamp on
    // purpose of the arithmetic in LitVertex, which splits a graded colour into two parts; a clamp
    // or curve here would break that sum.
    return R"(
uniform int u_Grade;
uniform vec3 u_GradeScale;
uniform float u_Saturation;
uniform float u_Contrast;

vec3 Grade(vec3 c)
{
    if (u_Grade == 0)
        return c;
    c *= u_GradeScale;
    c = mix(vec3(dot(c, vec3(0.2126, 0.7152, 0.0722))), c, u_Saturation);
    return (c - 0.5) * u_Contrast + 0.5;
}
)";
}

// Defines Vignette() either way, so its callers need no #ifdef. The factor 1.4142 makes dot(q, q)
// reach 1 in the corners, where the darkening is the full u_Vignette; in the middle of an edge it
// is 0.5, which gives about 14% of it.
const char* GlShaders::CommonFragment()
{
    // A branch on a uniform still costs both sides on a software rasteriser: programs are built with and
    // without the vignette instead.
    return R"(
#ifdef VIGNETTE
uniform float u_Vignette;
uniform vec2 u_InverseScreen;

vec3 Vignette(vec3 c)
{
    vec2 q = (gl_FragCoord.xy * u_InverseScreen - 0.5) * 1.4142;
    return c * (1.0 - u_Vignette * smoothstep(0.35, 1.0, dot(q, q)));
}
#else
vec3 Vignette(vec3 c)
{
    return c;
}
#endif
)";
}

// Materials 0 and 1 are lit, higher ones keep their plain albedo, and only 3 lets alpha through. A
// point light's w is its reach: halfway there the squared falloff leaves a quarter of its light.
// Fog follows exp(-(density * distance)^2), so a density of 0.01 keeps about 37% of the colour at
// 100 units.
const char* GlShaders::LitVertex()
{
    // With SHADOWS, v_Base + v_Sun equals the v_Color of the other variant wherever the sun
    // reaches; that is why v_Sun is multiplied by `fog` and has the graded black taken off.
    // v_ShadowCoord isn't divided by w, so u_ShadowMatrix has to be an orthographic one. The
    // water's sheen squares `shine` four times and then once more, which makes it a 32nd power.
    return R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Model0;
layout(location = 4) in vec4 a_Model1;
layout(location = 5) in vec4 a_Model2;
layout(location = 6) in vec4 a_Model3;
layout(location = 7) in vec4 a_Tint;

uniform mat4 u_ViewProjection;
uniform vec3 u_CameraPosition;
uniform vec3 u_ToSun;
uniform vec3 u_SunColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec4 u_PointPosition[4];
uniform vec3 u_PointColor[4];
uniform int u_PointCount;
uniform float u_FogDensity;
uniform vec3 u_FogColor;
uniform int u_Material;
uniform float u_Time;
uniform vec3 u_SkyColor;
#ifdef SHADOWS
uniform mat4 u_ShadowMatrix;
out vec3 v_ShadowCoord;
out vec3 v_Base;
out vec3 v_Sun;
#else
out vec3 v_Color;
#endif
out float v_Alpha;

void main()
{
    mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);
    vec4 world = model * vec4(a_Position, 1.0);
    vec3 n = normalize(mat3(model) * a_Normal);
    vec3 albedo = a_Color.rgb * a_Tint.rgb;
#ifdef WATER
    // A slow sway of the surface's light rather than of the surface itself.
    float px = world.x * 0.004 + u_Time * 0.15;
    float pz = world.z * 0.005 + u_Time * 0.11;
    n = normalize(vec3(sin(px) * 0.05, 1.0, cos(pz) * 0.05));
#endif
    vec3 toEye = u_CameraPosition - world.xyz;
    float dist = length(toEye);
    vec3 base = albedo;
    vec3 sun = vec3(0.0);
    v_Alpha = u_Material == 3 ? a_Color.a * a_Tint.a : 1.0;
    if (u_Material < 2)
    {
        vec3 light = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
        for (int i = 0; i < 4; ++i)
        {
            if (i >= u_PointCount)
                break;
            vec3 d = u_PointPosition[i].xyz - world.xyz;
            float l = length(d);
            float fall = clamp(1.0 - l / u_PointPosition[i].w, 0.0, 1.0);
            light += u_PointColor[i] * fall * fall * max(dot(n, d / max(l, 0.001)), 0.0);
        }
        base = albedo * light;
        sun = albedo * u_SunColor * max(dot(n, u_ToSun), 0.0);
#ifdef WATER
        {
            vec3 e = toEye / max(dist, 0.001);
            float rim = 1.0 - max(dot(n, e), 0.0);
            rim *= rim;
            base = mix(base, u_SkyColor, rim * rim * 0.45);
            // A broad sheen: the sea's vertices are far apart, so a sharp glint would fall between them.
            vec3 h = normalize(u_ToSun + e);
            float shine = max(dot(n, h), 0.0);
            shine *= shine;
            shine *= shine;
            shine *= shine;
            shine *= shine;
            sun += u_SunColor * shine * shine * 0.35;
        }
#endif
    }
    float f = u_FogDensity * dist;
    float fog = exp(-f * f);
#ifdef SHADOWS
    // Grading is affine, so the shadowed and the sunlit colour can both be graded here: the fragment only
    // adds the sun's graded share where the shadow map says it reaches.
    v_Base = Grade(mix(u_FogColor, base, fog));
    v_Sun = (Grade(sun) - Grade(vec3(0.0))) * fog;
    v_ShadowCoord = (u_ShadowMatrix * world).xyz * 0.5 + 0.5;
#else
    v_Color = Grade(mix(u_FogColor, base + sun, fog));
#endif
    gl_Position = u_ViewProjection * world;
}
)";
}

// Points outside the shadow map's square or past its far end count as lit. The 0.0015 keeps a
// surface from shadowing itself through rounding: at depth 0.5 a stored 0.499 still leaves it lit,
// while 0.498 shades it.
const char* GlShaders::LitFragment()
{
    return R"(
#ifdef SHADOWS
in vec3 v_Base;
in vec3 v_Sun;
in vec3 v_ShadowCoord;
uniform sampler2D u_ShadowMap;
#else
in vec3 v_Color;
#endif
in float v_Alpha;
layout(location = 0) out vec4 o_Color;

void main()
{
#ifdef SHADOWS
    float lit = 1.0;
    vec3 s = v_ShadowCoord;
    if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
        lit = s.z - 0.0015 > texture(u_ShadowMap, s.xy).r ? 0.0 : 1.0;
    vec3 c = v_Base + v_Sun * lit;
#else
    vec3 c = v_Color;
#endif
    o_Color = vec4(Vignette(c), v_Alpha);
}
)";
}

// Multiplies in the same order as LitVertex and reads the position and model matrix from the same
// locations, leaving out what only lighting needs.
const char* GlShaders::DepthVertex()
{
    return R"(
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_Model0;
layout(location = 4) in vec4 a_Model1;
layout(location = 5) in vec4 a_Model2;
layout(location = 6) in vec4 a_Model3;
uniform mat4 u_ViewProjection;

void main()
{
    gl_Position = u_ViewProjection * (mat4(a_Model0, a_Model1, a_Model2, a_Model3) * vec4(a_Position, 1.0));
}
)";
}

// The colour is a constant; the depth comes from the rasteriser, not from this code.
const char* GlShaders::DepthFragment()
{
    return R"(
layout(location = 0) out vec4 o_Color;
void main()
{
    o_Color = vec4(1.0);
}
)";
}

// Draws the dome, or the sun when u_Disc is 1. For the disc, the helper axis changes from Y to X
// when the sun stands nearly overhead, as the cross product of parallel vectors is zero and can't
// be normalised. On the dome the lower colour is reached at d.y = -1/6, and the glow is the 16th
// power of the cosine to the sun.
const char* GlShaders::SkyVertex()
{
    // Writing w into z gives a depth of exactly 1, so over a depth buffer cleared to 1 the test
    // has to accept equal values.
    return R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Rotation;
uniform vec3 u_Top;
uniform vec3 u_Horizon;
uniform vec3 u_Bottom;
uniform vec3 u_ToSun;
uniform vec3 u_SunColor;
uniform vec3 u_SunDisc;
uniform int u_Disc;
out vec3 v_Color;

void main()
{
    vec3 d;
    if (u_Disc == 1)
    {
        // A fan around the sun's direction, about two degrees across.
        vec3 side = normalize(cross(abs(u_ToSun.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), u_ToSun));
        vec3 up = cross(u_ToSun, side);
        d = normalize(u_ToSun + (side * a_Position.x + up * a_Position.y) * 0.018);
        v_Color = Grade(mix(u_SunDisc, u_SunDisc * 0.9, 1.0 - a_Position.z));
    }
    else
    {
        d = normalize(a_Position);
        vec3 c = d.y >= 0.0 ? mix(u_Horizon, u_Top, sqrt(d.y)) : mix(u_Horizon, u_Bottom, clamp(-d.y * 6.0, 0.0, 1.0));
        float s = max(dot(d, u_ToSun), 0.0);
        float glow = s * s;
        glow *= glow;
        glow *= glow;
        glow *= glow;
        v_Color = Grade(c + u_SunColor * glow * 0.14);
    }
    // On the far plane whatever the distance: everything else is in front of the sky.
    gl_Position = (u_Rotation * vec4(d, 1.0)).xyww;
}
)";
}

// The colour arrives graded from the vertices, so only the vignette is left to apply.
const char* GlShaders::SkyFragment()
{
    return R"(
in vec3 v_Color;
layout(location = 0) out vec4 o_Color;

void main()
{
    o_Color = vec4(Vignette(v_Color), 1.0);
}
)";
}

// Needs no vertex buffer: vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the screen, with v_Uv running from 0 to 1 over the visible part.
const char* GlShaders::FullscreenVertex()
{
    return R"(
out vec2 v_Uv;
void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_Uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

const char* GlShaders::PostFragment()
{
    // Scales the 3D picture up to the window (bilinear; from exactly half the size, HALF, each pixel is
    // repeated), sharpens it and darkens its rim, each only when the program is built for it (SHARPEN,
    // VIGNETTE).
    return R"(
in vec2 v_Uv;
uniform sampler2D u_Scene;
layout(location = 0) out vec4 o_Color;
#ifdef SHARPEN
uniform vec2 u_Texel;
uniform float u_Sharpen;
#endif
#ifdef VIGNETTE
uniform float u_Vignette;
#endif

void main()
{
#ifdef HALF
    vec3 c = texelFetch(u_Scene, ivec2(gl_FragCoord.xy) >> 1, 0).rgb;
#else
    vec3 c = texture(u_Scene, v_Uv).rgb;
#endif
#ifdef SHARPEN
    vec3 around = texture(u_Scene, v_Uv + vec2(u_Texel.x, 0.0)).rgb + texture(u_Scene, v_Uv - vec2(u_Texel.x, 0.0)).rgb +
                  texture(u_Scene, v_Uv + vec2(0.0, u_Texel.y)).rgb + texture(u_Scene, v_Uv - vec2(0.0, u_Texel.y)).rgb;
    c = clamp(c + (c * 4.0 - around) * u_Sharpen, 0.0, 1.0);
#endif
#ifdef VIGNETTE
    vec2 q = (v_Uv - 0.5) * 1.4142;
    c *= 1.0 - u_Vignette * smoothstep(0.35, 1.0, dot(q, q));
#endif
    o_Color = vec4(c, 1.0);
}
)";
}

// Locations 0, 1 and 2 match the pointers set in DrawUiCommands. UI colours pass through ungraded.
const char* GlShaders::UiVertex()
{
    return R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_Projection;
out vec2 v_Uv;
out vec4 v_Color;

void main()
{
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_Projection * vec4(a_Position, 0.0, 1.0);
}
)";
}

// The result isn't premultiplied; the blend function in DrawUiCommands multiplies it by alpha.
const char* GlShaders::UiFragment()
{
    return R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
layout(location = 0) out vec4 o_Color;

void main()
{
    o_Color = v_Color * texture(u_Texture, v_Uv);
}
)";
}

// Takes corners in pixels: on a layer 800 wide, x = 400 gives a v_Uv of 0.5 and lands in the
// middle, at 0.
const char* GlShaders::UiLayerVertex()
{
    return R"(
layout(location = 0) in vec2 a_Position;
uniform vec2 u_InverseSize;
out vec2 v_Uv;

void main()
{
    // Corners on whole pixels: every pixel samples its own texel's centre.
    v_Uv = a_Position * u_InverseSize;
    gl_Position = vec4(a_Position * u_InverseSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Passes the layer's texels on untouched, as their colour already carries the coverage and
// Composite blends with GL_ONE.
const char* GlShaders::UiLayerFragment()
{
    return R"(
uniform sampler2D u_Layer;
in vec2 v_Uv;
layout(location = 0) out vec4 o_Color;

void main()
{
    o_Color = texture(u_Layer, v_Uv);
}
)";
}

} // namespace vh::engine
