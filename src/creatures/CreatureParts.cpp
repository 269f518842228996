/*
 * Finds a creature's animator and audio source, plays its clips and does its turning and flat
 * distances. The functions keep no state of their own; Play takes its clip from the set passed in.
 */
#include "creatures/CreatureParts.h"

#include "core/SoundSet.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

#include <algorithm>

namespace vh::CreatureParts
{

engine::Animator* FindAnimator(const engine::Component& on)
{
    return on.GetGameObject().GetComponentInChildren<engine::Animator>(true);
}

engine::AudioSource* FindAudio(const engine::Component& on)
{
    return on.GetGameObject().GetComponentInChildren<engine::AudioSource>(true);
}

void Play(SoundSet& set, const engine::Component& on)
{
    const std::string& clip = set.Next();
    // An empty name means there is nothing to play.
    if (clip.empty())
        return;
    if (engine::AudioSource* source = FindAudio(on); source && source->IsActiveAndEnabled())
        source->PlayOneShot(clip);
    else
        engine::Audio::PlayClipAtPoint(clip, on.GetTransform().Position());
}

void TurnTowards(engine::Transform& self, const engine::Vector3& target, float t)
{
    engine::Vector3 flat = target - self.Position();
    flat.y = 0.f;
    // On the same spot there is no direction: atan2(0, 0) would give 0 and turn the creature to
    // +Z.
    if (glm::dot(flat, flat) < 1e-6f)
        return;
    // Yaw 0 faces +Z, so x comes first: a target towards +X gives atan2(1, 0), 90 degrees.
    const engine::Quaternion want = glm::angleAxis(std::atan2(flat.x, flat.z), engine::Vector3(0.f, 1.f, 0.f));
    self.SetRotation(glm::slerp(self.Rotation(), want, std::clamp(t, 0.f, 1.f)));
}

float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b)
{
    return glm::length(engine::Vector3(a.x - b.x, 0.f, a.z - b.z));
}

} // namespace vh::CreatureParts
