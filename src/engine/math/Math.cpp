/*
 * Converts colours to and from text, tests and grows boxes, and supplies the scalar, vector and
 * rotation helpers of the Math namespace. Angles go in and out in degrees and are turned into
 * radians only around the trigonometric and glm calls. The functions keep no state between calls;
 * SmoothDamp leaves its velocity with the caller. Many inputs without a direction or a range, such
 * as a zero vector, get a fixed fallback instead of a division by zero.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

namespace vh::engine
{

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Clamping keeps the result within two hex digits; 0.5 gives 127.5, which rounds to 128, or "80".
int ToByte(float v) { return static_cast<int>(std::lround(Math::Clamp01(v) * 255.f)); }
} // namespace

std::string Color::ToHexRGB() const
{
    // Room for '#', six digits and the terminating zero.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    return buf;
}

std::string Color::ToHexRGBA() const
{
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

// Takes a lower-case name from the table, or #RGB, #RRGGBB or #RRGGBBAA in either case. On failure
// it returns false and leaves `out` untouched.
bool Color::Parse(const std::string& text, Color& out)
{
    struct Named
    {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"white", White()},
        {"black", Black()},
        {"red", Red()},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", Blue()},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
    };
    if (text.empty())
        return false;
    if (text[0] != '#')
    {
        for (const auto& n : names)
            if (text == n.name)
            {
                out = n.color;
                return true;
            }
        return false;
    }
    const std::size_t n = text.size() - 1;
    if (n != 3 && n != 6 && n != 8)
        return false;
    int digits[8] = {};
    for (std::size_t i = 0; i < n; ++i)
        if ((digits[i] = HexDigit(text[i + 1])) < 0)
            return false;
    if (n == 3)
    {
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as 88 in hex, and F becomes
        // 255.
        out = {digits[0] * 17 / 255.f, digits[1] * 17 / 255.f, digits[2] * 17 / 255.f, 1.f};
        return true;
    }
    auto byte = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.f; };
    // Without alpha digits the colour is opaque.
    out = {byte(0), byte(1), byte(2), n == 8 ? byte(3) : 1.f};
    return true;
}

Color Color::Lerp(const Color& a, const Color& b, float t)
{
    t = Math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Bounds::Contains(const Vector3& p) const
{
    const Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Boxes overlap when their centres are no further apart than the summed half-sizes on every axis.
// Touching counts: half-sizes 1 and 2 with centres 3 apart give true.
bool Bounds::Intersects(const Bounds& o) const
{
    const Vector3 d = glm::abs(o.center - center);
    const Vector3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

// Goes through the corners because both centre and extents change: on one axis, 0 to 2 grown to
// reach 6 becomes centre 3, extent 3.
void Bounds::Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

namespace Math
{

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: from 10 to 0, the value 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta)
{
    // Landing on the target exactly prevents overshooting: from 0 to 1 by 0.3 goes 0.3, 0.6, 0.9,
    // 1.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Follows a critically damped spring. The caller must keep `velocity` between calls, as each step
// starts from it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target, which is then returned instead.
    if ((target - current > 0.f) == (output > target))
    {
        output = target;
        velocity = deltaTime > 0.f ? (output - target) / deltaTime : 0.f;
    }
    return output;
}

// floor makes negatives wrap upwards: -30 over 360 gives 330. Rounding can yield `length` itself,
// which EulerAngles allows for.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

// The shortest signed turn from a to b: 350 to 10 gives 20, and 10 to 350 gives -20.
float DeltaAngle(float a, float b)
{
    float d = Repeat(b - a, 360.f);
    if (d > 180.f)
        d -= 360.f;
    return d;
}

// The result is not wrapped: half-way from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
bool Approximately(float a, float b)
{
    // The tolerance grows with the larger value but never drops below 1e-6, so values near zero
    // can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
int RoundToInt(float v)
{
    // Halves go to the even neighbour, as the engine the design was written against rounds.
    return static_cast<int>(std::nearbyint(v));
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // The zero check guards the division below even when maxDistance is negative.
    if (len <= maxDistance || len == 0.f)
        return target;
    return current + d / len * maxDistance;
}

Vector3 Normalized(const Vector3& v)
{
    const float len = glm::length(v);
    return len > Epsilon ? v / len : Vector3(0.f);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength)
{
    const float len = glm::length(v);
    return len > maxLength && len > 0.f ? v * (maxLength / len) : v;
}

float Angle(const Vector3& from, const Vector3& to)
{
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f)
        return 0.f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.f, 1.f)) * Rad2Deg;
}

// Positive when the turn is counter-clockwise about `axis` by the right-hand rule: X to Y is 90
// about Z and -90 about -Z.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    const float unsignedAngle = Angle(from, to);
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.f ? -1.f : 1.f;
    return unsignedAngle * sign;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal)
{
    const float sq = glm::dot(onNormal, onNormal);
    // Dividing by the squared length means onNormal need not be a unit vector.
    return sq < 1e-12f ? Vector3(0.f) : onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Quaternion Euler(float x, float y, float z)
{
    const Quaternion qx = glm::angleAxis(x * Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(y * Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(z * Deg2Rad, Vector3(0, 0, 1));
    // Applied to a vector this turns about z first, then x, then y; EulerAngles undoes exactly
    // this order.
    return qy * qx * qz;
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& q)
{
    // R = Ry * Rx * Rz: m(1,2) = -sin x, m(0,2) = cos x sin y, m(2,2) = cos x cos y,
    // m(1,0) = cos x sin z, m(1,1) = cos x cos z (glm indexes [column][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = Clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of x, cos x vanishes and both atan2 calls would work on rounding noise.
    if (std::fabs(sx) < 0.9999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: put the whole remaining turn into y.
        z = 0.f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](float radians) {
        float d = Repeat(radians * Rad2Deg, 360.f);
        return d >= 360.f ? 0.f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) { return glm::angleAxis(degrees * Deg2Rad, Normalized(axis)); }

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vector3 f = Normalized(forward);
    // The squared length is about 1, or 0 for a forward too short to normalise, so 0.5 separates
    // the two.
    if (glm::dot(f, f) < 0.5f)
        return Identity();
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f)
    {
        // Looking straight along up: pick any right vector perpendicular to forward.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Up() : Right(), f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    // The columns are the images of the x, y and z axes, so z ends up along forward.
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    const Vector3 f = Normalized(from), t = Normalized(to);
    const float d = glm::dot(f, t);
    if (d >= 1.f - 1e-6f)
        return Identity();
    // Opposite vectors have no usable cross product, so any axis perpendicular to `f` serves for
    // the half turn.
    if (d <= -1.f + 1e-6f)
    {
        Vector3 axis = glm::cross(Right(), f);
        if (glm::dot(axis, axis) < 1e-6f)
            axis = glm::cross(Up(), f);
        return glm::angleAxis(Pi, glm::normalize(axis));
    }
    const Vector3 c = glm::cross(f, t);
    // 1 + cos and the sin-long cross product are in the proportion of the half-angle's cos and
    // sin, so normalising suffices. A zero input gives d = 0 and c = 0, hence identity.
    return glm::normalize(Quaternion(1.f + d, c.x, c.y, c.z));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    t = Clamp01(t);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    Quaternion bb = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(
        Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
    // A quaternion holds half the angle, hence the factor 2. Nearly equal rotations return exactly
    // 0, which RotateTowards tests for.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle == 0.f)
        return to;
    // With 90 degrees to go and 30 allowed, t is 1/3; the cap at 1 stops it at the target.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Quaternion Identity() { return Quaternion(1.f, 0.f, 0.f, 0.f); }

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies scale before rotation, and the position comes last.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.f);
    return m;
}

} // namespace Math
} // namespace vh::engine
