#include "engine/render/GlShaders.h"

namespace vh::engine
{

// Lighting is worked out per vertex (the meshes are faceted, so it looks the same) and only fog and the
// shadow test are left to the fragments: software rasterisers and phone GPUs are both short of fill rate.

const char* GlShaders::LitVertex()
{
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
uniform int u_Material;
uniform float u_Time;
uniform vec3 u_SkyColor;
#ifdef SHADOWS
uniform mat4 u_ShadowMatrix;
out vec3 v_ShadowCoord;
#endif
out vec3 v_Base;
out vec3 v_Sun;
out float v_Fog;

void main()
{
    mat4 model = mat4(a_Model0, a_Model1, a_Model2, a_Model3);
    vec4 world = model * vec4(a_Position, 1.0);
    vec3 n = normalize(mat3(model) * a_Normal);
    vec3 albedo = a_Color.rgb * a_Tint.rgb;
    if (u_Material == 1)
    {
        float px = world.x * 0.045 + u_Time * 0.9;
        float pz = world.z * 0.06 + u_Time * 1.2;
        world.y += (sin(px) + cos(pz)) * 0.12;
        n = normalize(vec3(-cos(px) * 0.045 * 0.12, 1.0, sin(pz) * 0.06 * 0.12) + vec3(0.0, 0.0, 0.0));
    }
    vec3 toEye = u_CameraPosition - world.xyz;
    float dist = length(toEye);
    if (u_Material == 2)
    {
        v_Base = albedo;
        v_Sun = vec3(0.0);
    }
    else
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
        v_Base = albedo * light;
        v_Sun = albedo * u_SunColor * max(dot(n, u_ToSun), 0.0);
        if (u_Material == 1)
        {
            vec3 e = toEye / max(dist, 0.001);
            float rim = pow(1.0 - max(dot(n, e), 0.0), 4.0);
            v_Base = mix(v_Base, u_SkyColor, rim * 0.45);
            vec3 h = normalize(u_ToSun + e);
            v_Sun += u_SunColor * pow(max(dot(n, h), 0.0), 160.0) * 0.9;
        }
    }
    float f = u_FogDensity * dist;
    v_Fog = exp(-f * f);
#ifdef SHADOWS
    v_ShadowCoord = (u_ShadowMatrix * world).xyz * 0.5 + 0.5;
#endif
    gl_Position = u_ViewProjection * world;
}
)";
}

const char* GlShaders::LitFragment()
{
    return R"(
in vec3 v_Base;
in vec3 v_Sun;
in float v_Fog;
uniform vec3 u_FogColor;
#ifdef SHADOWS
in vec3 v_ShadowCoord;
uniform sampler2DShadow u_ShadowMap;
#endif
layout(location = 0) out vec4 o_Color;

void main()
{
    float lit = 1.0;
#ifdef SHADOWS
    vec3 s = v_ShadowCoord;
    if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
        lit = texture(u_ShadowMap, vec3(s.xy, s.z - 0.0015));
#endif
    vec3 c = v_Base + v_Sun * lit;
    o_Color = vec4(mix(u_FogColor, c, v_Fog), 1.0);
}
)";
}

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

const char* GlShaders::SkyVertex()
{
    return R"(
uniform vec3 u_Forward;
uniform vec3 u_Right;
uniform vec3 u_Up;
out vec3 v_Direction;

void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The view ray is linear in screen position, so it can be interpolated and normalised per pixel.
    v_Direction = u_Forward + p.x * u_Right + p.y * u_Up;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* GlShaders::SkyFragment()
{
    return R"(
in vec3 v_Direction;
uniform vec3 u_Top;
uniform vec3 u_Horizon;
uniform vec3 u_Bottom;
uniform vec3 u_ToSun;
uniform vec3 u_SunColor;
uniform float u_SunVisible;
layout(location = 0) out vec4 o_Color;

void main()
{
    vec3 d = normalize(v_Direction);
    vec3 c = d.y >= 0.0 ? mix(u_Horizon, u_Top, pow(d.y, 0.55)) : mix(u_Horizon, u_Bottom, clamp(-d.y * 6.0, 0.0, 1.0));
    float s = max(dot(d, u_ToSun), 0.0);
    c += u_SunColor * (pow(s, 900.0) * 1.5 + pow(s, 14.0) * 0.12) * u_SunVisible;
    o_Color = vec4(c, 1.0);
}
)";
}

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
    return R"(
in vec2 v_Uv;
uniform sampler2D u_Scene;
uniform vec2 u_Texel;
uniform int u_Grade;
uniform float u_Exposure;
uniform float u_Contrast;
uniform float u_Saturation;
uniform vec3 u_Filter;
uniform int u_Post;
uniform float u_Vignette;
uniform float u_Sharpen;
layout(location = 0) out vec4 o_Color;

void main()
{
    vec3 c = texture(u_Scene, v_Uv).rgb;
    if (u_Post == 1 && u_Sharpen > 0.0)
    {
        vec3 around = texture(u_Scene, v_Uv + vec2(u_Texel.x, 0.0)).rgb + texture(u_Scene, v_Uv - vec2(u_Texel.x, 0.0)).rgb +
                      texture(u_Scene, v_Uv + vec2(0.0, u_Texel.y)).rgb + texture(u_Scene, v_Uv - vec2(0.0, u_Texel.y)).rgb;
        c += (c * 4.0 - around) * u_Sharpen;
    }
    if (u_Grade == 1)
    {
        c *= exp2(u_Exposure) * u_Filter;
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, u_Saturation);
        c = (c - 0.5) * u_Contrast + 0.5;
    }
    if (u_Post == 1)
    {
        vec2 q = (v_Uv - 0.5) * 1.4142;
        c *= 1.0 - u_Vignette * smoothstep(0.35, 1.0, dot(q, q));
    }
    o_Color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
}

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

} // namespace vh::engine
