// Particle effects simulated on the CPU with the renderer's own random source, drawn as
// instanced soft discs; also the blob shadows, which share the disc shader.
#include <cmath>

#include "engine/render/gl_renderer.hpp"

namespace engine::render {

// Draws points in a cube and keeps only those inside the unit ball, then normalises them. Without
// the upper limit, directions towards the cube's corners would come up more often; the lower limit
// avoids dividing by a length near zero.
Vec3 ParticleSystem::random_direction() {
  for (;;) {
    Vec3 d{random(-1, 1), random(-1, 1), random(-1, 1)};
    float l = glm::length(d);
    if (l > 0.05f && l <= 1.0f) return d / l;
  }
}

// Runs ageing and removal before emission, so a particle born in this call is first aged in the
// next one and is drawn from its starting size and colour. Emission then goes through emit, with
// one Emitter per effect component holding what must last between frames.
void ParticleSystem::update(const World& world, float dt, float density) {
  // Age and move what is in flight.
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    // Drag: a step of 0.1 s keeps 92 % of the velocity. The floor at zero stops a step longer than
    // 1.25 s from reversing the motion.
    p.velocity *= std::max(0.0f, 1.0f - 0.8f * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  for (auto& light : lights_) light.age += dt;
  std::erase_if(lights_, [](const FlashLight& l) { return l.age >= l.life; });
  // The map is keyed by component address, so entries whose effect is gone must go before the
  // lookup below; a new component at the same address would otherwise inherit their timing and
  // carry.
  std::erase_if(emitters_, [](const auto& entry) { return !entry.second.effect; });

  for (auto* effect : world.find_components<ParticleEffect>()) {
    if (!effect->enabled()) continue;
    auto [it, inserted] = emitters_.try_emplace(effect);
    Emitter& emitter = it->second;
    if (inserted) emitter.effect = effect;
    // A looping burst replays every two seconds of game time.
    const double now = world.time().time;
    // Only these kinds wait for a restart in emit. Fire, smoke, wake and trail emit at a steady
    // rate and need no replay timer.
    const bool is_burst = effect->effect == "muzzle_flash" || effect->effect == "explosion" ||
                          effect->effect == "money" || effect->effect == "splash" || effect->effect == "sparks";
    // Compares for inequality only, so several activations between two updates give one burst. The
    // two seconds run from the latest burst, whichever condition caused it.
    const bool restarted = emitter.play_seen != effect->play_count() ||
                           (effect->loop && is_burst && now - emitter.burst_at > 2.0);
    emitter.play_seen = effect->play_count();
    if (restarted) emitter.burst_at = now;
    // With time stopped, steady emission is skipped but a newly started burst still appears. The
    // skip also leaves last_position alone, so later movement is measured from the last emitted
    // place.
    if (dt <= 0.0f && !restarted) continue;
    emit(*effect, emitter, restarted, dt, density * std::max(effect->rate, 0.0f));
  }
  constexpr size_t kMaxParticles = 20000;
  // Trims from the front of the list: 20500 particles lose the first 500.
  if (particles_.size() > kMaxParticles) particles_.erase(particles_.begin(), particles_.end() - kMaxParticles);
}

// Turns one effect into particles for this step. Each spawn lists position, velocity, age, life,
// start and end size, start and end colour, gravity and draw layer. Scale multiplies the sizes and
// most velocities, but neither life nor gravity. An unknown kind emits nothing.
void ParticleSystem::emit(const ParticleEffect& effect, Emitter& emitter, bool restarted, float dt, float density) {
  const Object& o = effect.object();
  const Vec3 at = o.position();
  const float s = effect.scale;
  // The first call has no earlier position, so movement counts as zero; otherwise a new trail
  // would stretch from the default position to the object.
  const Vec3 moved = emitter.has_position ? at - emitter.last_position : Vec3{0.0f};
  emitter.last_position = at;
  emitter.has_position = true;
  // Bursts play once per activation; looping bursts repeat every two seconds.
  auto burst = [&](int count) { return std::max(1, int(std::lround(float(count) * density))); };
  // Carries the fraction of a particle over to the next frame. At 14 a second and 60 frames a
  // second each frame is due about 0.23, which would truncate to nothing every time; with the
  // carry a particle comes out about every fifth frame.
  auto continuous = [&](float per_second) {
    emitter.carry += per_second * density * dt;
    int n = int(emitter.carry);
    emitter.carry -= float(n);
    return n;
  };
  const std::string& kind = effect.effect;
  if (kind == "muzzle_flash") {
    if (!restarted) return;
    const Vec3 f = o.forward();
    for (int i = burst(14); i > 0; --i)
      spawn({at,
             (f * random(8, 22) + random_direction() * 3.0f) * s,
             0,
             random(0.08f, 0.2f),
             1.2f * s,
             3.0f * s,
             {1.0f, 0.95f, 0.6f, 1.0f},
             {1.0f, 0.5f, 0.1f, 0.0f},
             0,
             1});
    for (int i = burst(6); i > 0; --i)
      spawn({at,
             (f * random(2, 5) + Vec3{0, 1, 0}) * s,
             0,
             random(0.5f, 0.9f),
             1.0f * s,
             3.5f * s,
             {0.75f, 0.75f, 0.72f, 0.6f},
             {0.6f, 0.6f, 0.6f, 0.0f},
             -0.5f,
             0});
  } else if (kind == "explosion") {
    if (!restarted) return;
    // The light sits above the blast and update drops it after 0.8 s, independently of the
    // particles.
    lights_.push_back({at + Vec3{0.0f, 3.0f * s, 0.0f}, 0.0f, 0.8f, 45.0f * s, Vec3{2.4f, 1.5f, 0.6f}});
    for (int i = burst(45); i > 0; --i)
      spawn({at,
             (random_direction() * random(4, 16) + Vec3{0, 6, 0}) * s,
             0,
             random(0.5f, 1.1f),
             3.0f * s,
             9.0f * s,
             {1.0f, 0.85f, 0.35f, 1.0f},
             {0.8f, 0.15f, 0.02f, 0.0f},
             2.0f,
             1});
    // Negative gravity makes this smoke rise, since update subtracts gravity from the upward
    // speed. Layer 0 blends it normally, so it can darken what is behind it.
    for (int i = burst(24); i > 0; --i)
      spawn({at + random_direction() * 2.0f * s,
             (random_direction() * random(2, 6) + Vec3{0, 4, 0}) * s,
             0,
             random(1.5f, 2.8f),
             4.0f * s,
             15.0f * s,
             {0.25f, 0.23f, 0.22f, 0.8f},
             {0.45f, 0.45f, 0.45f, 0.0f},
             -0.5f,
             0});
    // Embers keep full alpha to the end and shrink instead of fading; the strong gravity bends
    // their paths back down.
    for (int i = burst(16); i > 0; --i)
      spawn({at,
             (random_direction() * random(8, 20) + Vec3{0, 10, 0}) * s,
             0,
             random(0.8f, 1.6f),
             0.6f * s,
             0.3f * s,
             {1.0f, 0.7f, 0.3f, 1.0f},
             {0.4f, 0.1f, 0.0f, 1.0f},
             20.0f,
             1});
  } else if (kind == "fire") {
    for (int i = continuous(40.0f); i > 0; --i)
      spawn({at + Vec3{random(-1, 1), 0, random(-1, 1)} * 2.0f * s,
             Vec3{random(-0.6f, 0.6f), random(3, 6), random(-0.6f, 0.6f)} * s,
             0,
             random(0.4f, 0.8f),
             2.5f * s,
             1.0f * s,
             {1.0f, 0.75f, 0.25f, 0.9f},
             {0.9f, 0.2f, 0.05f, 0.0f},
             -1.0f,
             1});
  } else if (kind == "smoke") {
    // The constant 1.0 in x makes smoke drift along world +X, whichever way the object faces.
    for (int i = continuous(14.0f); i > 0; --i)
      spawn({at + Vec3{random(-1, 1), 0, random(-1, 1)} * s,
             Vec3{random(-0.5f, 0.5f) + 1.0f, random(2.5f, 4.0f), random(-0.5f, 0.5f)} * s,
             0,
             random(2.5f, 4.0f),
             3.0f * s,
             14.0f * s,
             {0.12f, 0.11f, 0.10f, 0.75f},
             {0.35f, 0.35f, 0.36f, 0.0f},
             -0.2f,
             0});
  } else if (kind == "wake") {
    // Foam only while moving; more and wider the faster the boat goes.
    const float speed = dt > 0.0f ? glm::length(Vec3{moved.x, 0, moved.z}) / dt : 0.0f;
    // Returns before continuous runs, so the carry is kept while the boat is nearly still.
    if (speed < 0.8f) return;
    const Vec3 side = o.right();
    // At 5 m/s this asks for 20 a second; the cap of 60 is reached at 15 m/s.
    for (int i = continuous(std::min(60.0f, speed * 4.0f)); i > 0; --i) {
      Vec3 p = at + side * random(-1.0f, 1.0f) * s;
      p.y = at.y + 0.45f;  // above the drawn waves
      spawn({p,
             side * random(-1.5f, 1.5f),
             0,
             random(2.0f, 3.2f),
             1.5f * s,
             6.0f * s,
             {0.95f, 0.97f, 1.0f, 0.45f},
             {0.85f, 0.9f, 0.95f, 0.0f},
             0.0f,
             2});
    }
  } else if (kind == "trail") {
    // A missile's smoke: puffs left along the way it flew this frame.
    const float travelled = glm::length(moved);
    if (travelled < 0.05f) return;
    // Dividing by dt here cancels the dt inside continuous, giving about 0.8 puffs per metre at
    // density 1, whatever the frame rate. Moving 2 m in 0.02 s is 100 m/s, so 80 a second and 1.6
    // puffs due. The cap takes over above 112.5 m/s. Each puff lands at a random point of the
    // step, which avoids clumps at the frame positions.
    for (int i = continuous(std::min(90.0f, travelled / std::max(dt, 1e-3f) * 0.8f)); i > 0; --i)
      spawn({at - moved * random(0.0f, 1.0f),
             random_direction() * 0.4f,
             0,
             random(1.2f, 2.0f),
             0.6f * s,
             3.2f * s,
             {0.85f, 0.85f, 0.82f, 0.55f},
             {0.6f, 0.6f, 0.62f, 0.0f},
             -0.3f,
             0});
  } else if (kind == "splash") {
    // A shell into the sea: a white column and a ring of foam.
    if (!restarted) return;
    for (int i = burst(26); i > 0; --i)
      spawn({at,
             Vec3{random(-1.5f, 1.5f), random(7, 14), random(-1.5f, 1.5f)} * s,
             0,
             random(0.7f, 1.2f),
             1.0f * s,
             2.5f * s,
             {0.95f, 0.97f, 1.0f, 0.85f},
             {0.85f, 0.9f, 0.95f, 0.0f},
             14.0f,
             0});
    for (int i = burst(10); i > 0; --i) {
      // Dropping y flattens the direction onto the water, so the foam spreads at anything up to 3
      // times the scale rather than at one speed.
      const Vec3 d = random_direction();
      spawn({Vec3{at.x, at.y + 0.45f, at.z},
             Vec3{d.x, 0, d.z} * 3.0f * s,
             0,
             random(1.0f, 1.6f),
             1.0f * s,
             5.0f * s,
             {0.95f, 0.97f, 1.0f, 0.5f},
             {0.85f, 0.9f, 0.95f, 0.0f},
             0.0f,
             2});
    }
  } else if (kind == "sparks") {
    // A shell on armour: a short hot flash and sparks.
    if (!restarted) return;
    // Spawned directly rather than through burst, so density does not change the single flash.
    spawn({at, Vec3{0.0f}, 0, 0.12f, 3.0f * s, 5.0f * s, {1.0f, 0.9f, 0.6f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.0f}, 0.0f, 1});
    for (int i = burst(18); i > 0; --i)
      spawn({at,
             (random_direction() * random(6, 16) + Vec3{0, 4, 0}) * s,
             0,
             random(0.25f, 0.6f),
             0.35f * s,
             0.15f * s,
             {1.0f, 0.85f, 0.4f, 1.0f},
             {1.0f, 0.4f, 0.05f, 0.6f},
             18.0f,
             1});
  } else if (kind == "money") {
    if (!restarted) return;
    for (int i = burst(36); i > 0; --i)
      spawn({at + Vec3{0, 2, 0},
             (random_direction() * random(3, 8) + Vec3{0, 12, 0}) * s,
             0,
             random(1.2f, 2.0f),
             1.2f * s,
             0.9f * s,
             {1.0f, 0.85f, 0.2f, 1.0f},
             {0.9f, 0.7f, 0.1f, 0.8f},
             14.0f,
             0});
  }
}

// Sorts particles into one instance list per layer, since each layer needs its own blending, and
// draws each list with one call. An instance is eight floats: position, size and colour.
void GlRenderer::draw_particles(const FrameView& view, const SkySettings& sky) {
  const auto& all = particles_.particles();
  if (all.empty()) return;
  std::vector<float> data[3];
  for (const auto& p : all) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float size = glm::mix(p.size0, p.size1, t);
    const Vec4 c = glm::mix(p.color0, p.color1, t);
    // The layer is used as an index here, so every spawn must pass 0, 1 or 2.
    auto& d = data[p.layer];
    d.insert(d.end(), {p.position.x, p.position.y, p.position.z, size, c.r, c.g, c.b, c.a});
  }
  particle_program_.use();
  set_fog_uniforms(particle_program_, sky, view);
  particle_program_.set("u_view_projection", view.view_projection);
  // The first two columns of the inverse view are the camera's right and up axes in world space,
  // which the discs need to face the viewer.
  const Mat4 inverse_view = glm::inverse(view.view);
  particle_program_.set("u_right", Vec3(inverse_view[0]));
  particle_program_.set("u_up", Vec3(inverse_view[1]));
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_instances_);
  glEnable(GL_BLEND);
  // Discs are not sorted by distance, so they must not write depth, or a near one drawn first
  // would cut holes in those behind it.
  glDepthMask(GL_FALSE);
  const int order[3] = {2, 0, 1};  // foam on the water, then smoke, then glowing fire
  for (int layer : order) {
    auto& d = data[layer];
    if (d.empty()) continue;
    // Layer 1 adds its light to the picture, so overlapping fire brightens and its order does not
    // matter; the others cover what is behind by their alpha.
    glBlendFunc(GL_SRC_ALPHA, layer == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    particle_program_.set("u_flat", layer == 2 ? 1 : 0);
    // Each layer respecifies the whole buffer, which does not disturb the draw already issued from
    // the previous contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.size() * sizeof(float)), d.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(d.size() / 8));
  }
  // Must be restored: with the depth mask off, clearing the depth buffer has no effect either.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Lays one dark disc on the sea below each suitable mesh, using the same instance layout and
// buffer as the particles.
void GlRenderer::draw_shadows(const World& world, const FrameView& view) {
  const auto* water = world.find_component<WaterSurface>();
  const float sea = water ? water->object().position().y : 0.0f;
  std::vector<float> data;
  for (auto* renderer : world.find_components<MeshRenderer>()) {
    if (!renderer->enabled() || renderer->mesh == "island") continue;
    const Object& o = renderer->object();
    const Vec3 p = o.position();
    // Skips objects more than 2 m under the sea or 60 m above it.
    if (p.y < sea - 2.0f || p.y > sea + 60.0f) continue;
    const GpuMesh& gpu = mesh(world, renderer->mesh);
    const Vec3 scale = o.local_scale();
    // The mesh radius is measured in x/z, so the vertical scale is ignored. A radius of 10 with
    // scales 1 and 2 gives 10 * 2 * 1.1 = 22.
    const float radius = gpu.radius * std::max(scale.x, scale.z) * 1.1f;
    // Tests the disc's place on the sea, not the object's: a shadow can be in view while its
    // aircraft is not.
    if (!view.may_see({p.x, sea, p.z}, radius)) continue;
    data.insert(data.end(), {p.x, sea + 0.4f, p.z, radius, 0.0f, 0.03f, 0.06f, 0.45f});
  }
  if (data.empty()) return;
  particle_program_.use();
  particle_program_.set("u_view_projection", view.view_projection);
  particle_program_.set("u_flat", 1);
  // Uniforms keep their values between draws, so fog is switched off explicitly here.
  particle_program_.set("u_fog_on", 0.0f);
  particle_program_.set("u_eye", view.eye);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_instances_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(data.size() / 8));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine::render
