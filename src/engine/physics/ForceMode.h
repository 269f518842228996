#pragma once

namespace vh::engine
{

// How Rigidbody::AddForce and its relatives read their vector.
enum class ForceMode
{
    Force = 0,          // newtons, spread over the next physics step (depends on mass)
    Impulse = 1,        // newton-seconds, at once (depends on mass)
    VelocityChange = 2, // metres per second added at once (ignores mass)
    Acceleration = 5,   // metres per second squared over the next physics step (ignores mass)
};

} // namespace vh::engine
