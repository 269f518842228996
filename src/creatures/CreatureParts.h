#pragma once

#include "engine/math/Math.h"

#include <string>

namespace vh
{
class SoundSet;
namespace engine
{
class Animator;
class AudioSource;
class Component;
class Transform;
} // namespace engine

// Small steps the creature's actions share.
namespace CreatureParts
{
// The creature's animator (on it or below it), or nullptr.
engine::Animator* FindAnimator(const engine::Component& on);
engine::AudioSource* FindAudio(const engine::Component& on);
// Plays the set's next clip from the creature's source (or at its place without one).
void Play(SoundSet& set, const engine::Component& on);
// Turns `self` towards `target` on the horizontal plane by a spherical step of `t` (0..1); nothing when the
// target stands on the same spot.
void TurnTowards(engine::Transform& self, const engine::Vector3& target, float t);
float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b);
} // namespace CreatureParts

} // namespace vh
