// The models of every unit kind, built in code: each kind has its own silhouette.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/render/mesh_builder.hpp"
#include "game/looks/unit_looks.hpp"

namespace {

using namespace engine::render;
using engine::Vec3;
using engine::Vec4;

void cruiser(MeshBuilder& m) {
  m.hull(70, 9, 2.6f, 3.0f, 0.28f, 0.6f, kTinted, kDeck);
  m.box({0, 4.2f, 4}, {3.0f, 1.6f, 7}, kTinted);
  m.box({0, 7.0f, 6}, {2.0f, 1.2f, 3}, kSteel);
  m.box({0, 8.4f, 7}, {1.6f, 0.3f, 1.2f}, kGlass);
  m.cylinder({0, 5.5f, -3}, {0, 11, -3.6f}, 1.3f, 8, kDark);
  m.cylinder({0, 8, 7}, {0, 16, 7}, 0.2f, 4, kDark);
  m.turret({0, 2.6f, 20}, 4.0f, 2, 6.0f, kSteel);
  // The last argument turns the turret, so 180 makes the after one face astern.
  m.turret({0, 2.6f, -20}, 4.0f, 2, 6.0f, kSteel, 180);
}

void battleship(MeshBuilder& m) {
  m.hull(110, 16, 3.2f, 4.5f, 0.25f, 0.7f, kTinted, kDeck);
  m.box({0, 5.5f, 2}, {5.0f, 2.3f, 14}, kTinted);
  m.box({0, 10, 8}, {3.0f, 2.2f, 4}, kSteel);
  m.box({0, 14, 8.5f}, {2.0f, 1.8f, 2.4f}, kSteel);
  m.box({0, 16, 9}, {2.2f, 0.4f, 1.6f}, kGlass);
  // Both funnels start at 7, below the house roof at 7.8, so no gap shows at their foot.
  m.cylinder({0, 7, -4}, {0, 15, -4.5f}, 1.8f, 8, kDark);
  m.cylinder({0, 7, -12}, {0, 14, -12.5f}, 1.6f, 8, kDark);
  m.cylinder({0, 14, 8}, {0, 24, 8}, 0.3f, 4, kDark);
  m.turret({0, 3.2f, 34}, 6.0f, 3, 9.0f, kSteel);
  // The inner turrets sit 1.8 above the outer ones, which stand at deck height 3.2, so their
  // barrels pass over them.
  m.turret({0, 5.0f, 24}, 5.5f, 3, 8.5f, kSteel);
  m.turret({0, 5.0f, -24}, 5.5f, 3, 8.5f, kSteel, 180);
  m.turret({0, 3.2f, -34}, 6.0f, 3, 9.0f, kSteel, 180);
}

void bismark(MeshBuilder& m) {
  // The heavy ship: longest hull, a tall tower bridge, one big raked funnel, twin turrets.
  m.hull(125, 18, 3.8f, 5.0f, 0.32f, 0.55f, kTinted, kDeck);
  m.box({0, 6.0f, 4}, {6.0f, 2.4f, 18}, kTinted);
  m.box({0, 11.5f, 12}, {3.5f, 3.0f, 5}, kSteel);
  m.box({0, 17.5f, 12.5f}, {2.4f, 3.0f, 3}, kSteel);
  m.box({0, 21.0f, 13}, {2.6f, 0.5f, 2}, kGlass);
  m.cone({0, 21.5f, 13}, {0, 32, 13}, 1.2f, 5, kDark);
  m.cylinder({0, 8, -3}, {0, 19, -6}, 3.0f, 10, kSteel);
  // The funnel leans aft from z -3 to -6, so its cap is centred on z -6, over the upper end.
  m.box({0, 19.3f, -6}, {2.6f, 0.4f, 2.4f}, kDark);
  // i = 0 gives the raised inner pair at z 30 and -30, height 3.8 + 2.2 = 6.0; i = 1 gives the
  // outer pair at 41 and -41 on the deck at 3.8.
  for (int i = 0; i < 2; ++i) {
    float z = 30.0f + float(i) * 11.0f;
    m.turret({0, 3.8f + float(1 - i) * 2.2f, z}, 6.5f, 2, 11.0f, kSteel);
    m.turret({0, 3.8f + float(1 - i) * 2.2f, -z}, 6.5f, 2, 11.0f, kSteel, 180);
  }
  for (int side : {-1, 1}) m.box({side * 8.6f, 0.6f, 0}, {0.3f, 1.2f, 40}, kDark);  // stripe
}

void submarine(MeshBuilder& m) {
  // The tube and both end cones share the radius 3, the side count 10 and their end points, so the
  // body closes without a step; change them together. Centred on y 0, it floats half out of the
  // water.
  m.cylinder({0, 0, -26}, {0, 0, 22}, 3.0f, 10, kTinted);
  m.cone({0, 0, 22}, {0, 0, 29}, 3.0f, 10, kTinted);
  m.cone({0, 0, -26}, {0, 0, -32}, 3.0f, 10, kTinted);
  // The tower starts at y 2, inside the tube, because the round top falls away sideways: at x 1.3
  // it is only about 2.7 high.
  m.box({0, 4.5f, 4}, {1.3f, 2.5f, 4}, kDark);
  m.box({0, 5.5f, 5}, {4.0f, 0.2f, 1.0f}, kDark);
  m.box({0, 0, -30}, {0.2f, 3.5f, 1.5f}, kDark);
  m.cylinder({0, 7, 5}, {0, 10, 5}, 0.2f, 4, kSteel);
}

void transport(MeshBuilder& m) {
  m.hull(80, 13, 4.0f, 3.5f, 0.15f, 0.85f, kTinted, kDeck);
  const std::array<Vec4, 4> colors{Vec4{0.70f, 0.25f, 0.15f, 0}, Vec4{0.20f, 0.40f, 0.65f, 0},
                                   Vec4{0.75f, 0.62f, 0.15f, 0}, Vec4{0.25f, 0.55f, 0.35f, 0}};
  // Containers alternate between two heights like a chessboard. Centre and half height grow by the
  // same 1.2, so each one still stands on the deck at 4.0: 5.6 - 1.6 and 6.8 - 2.8. Rows are 9
  // apart and the boxes 8 long, leaving a gap of 1. The colours repeat every two rows.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 2; ++col)
      m.box({col ? 2.8f : -2.8f, 5.6f + float((row + col) % 2) * 1.2f, 26.0f - float(row) * 9.0f},
            {2.6f, 1.6f + float((row + col) % 2) * 1.2f, 4.0f}, colors[size_t((row * 2 + col) % 4)]);
  m.box({0, 8.5f, -30}, {5.5f, 4.5f, 4}, kWhite);
  m.box({0, 12.5f, -29}, {6.0f, 0.5f, 2}, kGlass);
  m.cylinder({0, 12, -35}, {0, 17, -35}, 1.2f, 8, kDark);
}

void small_boat(MeshBuilder& m) {
  m.hull(12, 3.6f, 1.0f, 0.8f, 0.35f, 0.8f, kTinted, kWhite);
  m.box({0, 1.8f, -0.5f}, {1.2f, 0.8f, 1.8f}, kWhite);
  m.box({0, 2.2f, 0.9f}, {1.1f, 0.4f, 0.3f}, kGlass);
  m.cylinder({0, 1.0f, 3.5f}, {0, 1.9f, 3.5f}, 0.15f, 4, kDark);
  // The barrel starts at the top of the post and rises slightly forward.
  m.cylinder({0, 1.9f, 3.5f}, {0, 2.0f, 5.0f}, 0.08f, 4, kDark);
}

void protected_ship(MeshBuilder& m) {
  // A white-topped liner the player escorts: high superstructure, two thin funnels.
  m.hull(90, 14, 4.5f, 3.8f, 0.22f, 0.75f, kTinted, kDeck);
  m.box({0, 7.5f, 0}, {5.8f, 3.0f, 28}, kWhite);
  m.box({0, 12.0f, 4}, {4.8f, 1.6f, 20}, kWhite);
  m.box({0, 12.2f, 24}, {4.9f, 1.2f, 1}, kGlass);
  // The house wall ends at x 5.8 and the window strips reach from 5.8 to 6.0, so they stand
  // outside it; inside the wall they would be hidden.
  for (int side : {-1, 1}) m.box({side * 5.9f, 8.0f, 0}, {0.1f, 0.5f, 26}, kGlass);
  m.cylinder({0, 13.5f, -4}, {0, 20, -5}, 1.4f, 8, kRedLead);
  m.cylinder({0, 13.5f, -13}, {0, 19.5f, -14}, 1.4f, 8, kRedLead);
}

void coastal_gun(MeshBuilder& m) {
  // The base goes 2 below the origin, so it stays joined to ground that is not quite level.
  m.cylinder({0, -2, 0}, {0, 3, 0}, 7.0f, 10, Vec4{0.52f, 0.50f, 0.46f, 0});
  m.box({0, 4.3f, 0}, {3.2f, 1.3f, 3.6f}, kTinted);
  m.cylinder({0, 4.8f, 3.0f}, {0, 5.6f, 14.0f}, 0.4f, 6, kDark);
  m.box({0, 3.3f, -5}, {2.0f, 0.6f, 1.2f}, kSteel);
}

void oil_platform(MeshBuilder& m) {
  // The legs end at 12, the underside of the deck, whose top is at 15.
  for (int x : {-1, 1})
    for (int z : {-1, 1}) m.cylinder({x * 14.0f, -6, z * 14.0f}, {x * 14.0f, 12, z * 14.0f}, 1.6f, 8, kSteel);
  m.box({0, 13.5f, 0}, {18, 1.5f, 18}, kTinted);
  m.box({-8, 17, -8}, {7, 2.5f, 6}, kWhite);
  // Four feet on a square of side 6 meet in one point at height 38, which makes the drilling
  // tower.
  for (int x : {-1, 1})
    for (int z : {-1, 1}) m.cylinder({6 + x * 3.0f, 15, 6 + z * 3.0f}, {6, 38, 6}, 0.35f, 4, kRedLead);
  m.cylinder({15, 15, -15}, {22, 34, -22}, 0.6f, 5, kDark);
  m.cylinder({-10, 15, 10}, {-10, 16, 10}, 5.0f, 10, kDark);  // helipad
}

void tank(MeshBuilder& m) {
  // The tracks reach down to y 0, so here the origin lies on the ground.
  for (int side : {-1, 1}) m.box({side * 1.6f, 0.6f, 0}, {0.55f, 0.6f, 3.4f}, kDark);
  m.box({0, 1.35f, 0}, {1.7f, 0.55f, 3.1f}, kTinted);
  m.box({0, 2.3f, -0.3f}, {1.15f, 0.45f, 1.5f}, kTinted);
  m.cylinder({0, 2.3f, 1.0f}, {0, 2.45f, 5.0f}, 0.14f, 5, kDark);
}

void aircraft(MeshBuilder& m) {
  // The origin is in the middle of the body, so the aircraft turns about it in flight.
  m.cylinder({0, 0, -6}, {0, 0, 5}, 0.9f, 8, kTinted);
  m.cone({0, 0, 5}, {0, 0, 7.5f}, 0.9f, 8, kTinted);
  m.cone({0, 0, -6}, {0, 0.3f, -8}, 0.9f, 8, kTinted);
  m.box({0, 0, 0.5f}, {7.0f, 0.12f, 1.4f}, kTinted);
  m.box({0, 0.2f, -6.8f}, {2.6f, 0.1f, 0.7f}, kTinted);
  m.box({0, 1.2f, -6.8f}, {0.1f, 1.2f, 0.8f}, kTinted);
  m.box({0, 0.75f, 2.5f}, {0.45f, 0.3f, 1.0f}, kGlass);
}

void mine(MeshBuilder& m) {
  m.ball({0, 0, 0}, 1.2f, kDark);
  // Spike directions. Each cone runs from 1.0 to 1.8 times its direction, so it starts inside the
  // ball of radius 1.2 and sticks out about 0.6. No spike points down.
  const Vec3 spikes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0.7f, 0.7f, 0}};
  for (auto d : spikes) m.cone(d * 1.0f, d * 1.8f, 0.25f, 4, kSteel);
  m.cone({-0.7f, 0.7f, 0}, Vec3{-0.7f, 0.7f, 0} * 1.8f, 0.25f, 4, kSteel);
}

// A rocky island: a ring of sand, a green mound with a few peaks, deterministic shape.
void island(MeshBuilder& m) {
  constexpr int kSegments = 18;
  // The fixed seed gives the same island on every run; unsigned overflow wraps, which the
  // generator relies on.
  uint32_t state = 0x9e3779b9u;
  auto noise = [&state]() {
    state = state * 1664525u + 1013904223u;
    // Uses the middle bits, since the lowest bits of such a generator repeat quickly; the result
    // lies in 0 to 1, both ends included.
    return float((state >> 8) & 0xffff) / 65535.0f;
  };
  std::array<float, kSegments> jitter{};
  for (auto& j : jitter) j = 0.8f + noise() * 0.4f;
  // Point i of a ring, where i may equal kSegments: the remainder brings it back to point 0, which
  // closes the ring. All rings share one jitter value per direction, from 0.8 to 1.2, so the
  // outline keeps its shape from shore to top and no ring crosses the next.
  auto ring = [&](int i, float radius, float y) {
    float a = 6.2831853f * float(i % kSegments) / float(kSegments);
    float r = radius * jitter[size_t(i % kSegments)];
    return Vec3{std::cos(a) * r, y, std::sin(a) * r};
  };
  const Vec4 sand{0.80f, 0.74f, 0.55f, 0}, grass{0.28f, 0.50f, 0.22f, 0}, rock{0.45f, 0.42f, 0.38f, 0};
  for (int i = 0; i < kSegments; ++i) {
    // The slope climbs from radius 60 under water through 52, 36 and 18 to a single peak off the
    // centre. Each band begins with the ring values that ended the last one; if they differ, a
    // crack opens.
    m.quad(ring(i, 60, -3), ring(i + 1, 60, -3), ring(i + 1, 52, 1.5f), ring(i, 52, 1.5f), sand);
    m.quad(ring(i, 52, 1.5f), ring(i + 1, 52, 1.5f), ring(i + 1, 36, 9), ring(i, 36, 9), grass);
    m.quad(ring(i, 36, 9), ring(i + 1, 36, 9), ring(i + 1, 18, 20), ring(i, 18, 20), grass);
    m.triangle(ring(i, 18, 20), ring(i + 1, 18, 20), {4, 30, -3}, rock);
  }
  for (int i = 0; i < 3; ++i) {
    // Points 2, 8 and 14 are a third of the ring apart. Radius 44 is halfway between 52 and 36,
    // where the slope is 5.25 high, so a base at 4 roots the trunk in the ground.
    Vec3 base = ring(i * 6 + 2, 44, 4);
    m.cylinder(base, base + Vec3{0.8f, 9, 0}, 0.35f, 4, Vec4{0.45f, 0.32f, 0.18f, 0});
    m.cone(base + Vec3{0.8f, 8.5f, 0}, base + Vec3{0.8f, 10.5f, 0}, 3.2f, 5, grass);
  }
}

// The player's ten boats: from a quick runabout to a small frigate.
struct PlayerBoatShape {
  // beam is the whole width, over both hulls of a catamaran. freeboard is the deck height above
  // the water, from which the draft and the cabin height also follow.
  float length, beam, freeboard, bow;
  int turrets;
  bool cabin_aft, mast, twin_hull, missile_box;
};
// The index is the number in the mesh name, so entry 3 is drawn as player_boat_3; reordering the
// rows swaps the boats' looks.
constexpr std::array<PlayerBoatShape, 10> kPlayerBoats{{
    {10, 3.2f, 0.9f, 0.40f, 0, false, false, false, false},
    {13, 3.8f, 1.1f, 0.35f, 1, false, true, false, false},
    {15, 6.5f, 1.2f, 0.25f, 1, true, false, true, false},
    {17, 4.4f, 1.3f, 0.38f, 1, false, true, false, true},
    {20, 5.0f, 1.5f, 0.30f, 2, true, true, false, false},
    {22, 8.0f, 1.6f, 0.22f, 2, false, true, true, true},
    {25, 5.6f, 1.8f, 0.33f, 2, false, true, false, true},
    {28, 6.2f, 2.0f, 0.30f, 3, true, true, false, true},
    {31, 7.0f, 2.2f, 0.28f, 3, false, true, false, true},
    {35, 7.8f, 2.5f, 0.26f, 4, true, true, false, true},
}};

void player_boat(MeshBuilder& m, const PlayerBoatShape& s) {
  const float draft = s.freeboard * 0.9f;
  if (s.twin_hull) {
    // A catamaran: two slim hulls joined by a deck.
    MeshBuilder one;
    // Built apart in its own builder, because the finished triangles are needed twice.
    one.hull(s.length, s.beam * 0.3f, s.freeboard, draft, s.bow, 0.8f, kTinted, kWhite);
    const MeshData slim = one.finish();
    // Each hull is 0.3 beams wide and centred 0.35 beams out, so the outer edges meet the full
    // beam: with a beam of 8, hulls 2.4 wide sit at 2.8 and end at 4. Vertices are taken in threes
    // as separate triangles, each coloured by its first. Writing i + 2 on the left avoids an
    // unsigned underflow on an empty mesh.
    for (float x : {-s.beam * 0.35f, s.beam * 0.35f})
      for (size_t i = 0; i + 2 < slim.vertices.size(); i += 3)
        m.triangle(slim.vertices[i].position + Vec3{x, 0, 0}, slim.vertices[i + 1].position + Vec3{x, 0, 0},
                   slim.vertices[i + 2].position + Vec3{x, 0, 0}, slim.vertices[i].color);
    m.box({0, s.freeboard + 0.3f, 0}, {s.beam * 0.5f, 0.3f, s.length * 0.35f}, kWhite);
  } else {
    m.hull(s.length, s.beam, s.freeboard, draft, s.bow, 0.75f, kTinted, kWhite);
  }
  const float cx = 0.0f;
  const float cabin_z = s.cabin_aft ? -s.length * 0.2f : s.length * 0.02f;
  // Half the cabin's height, so the roof is at freeboard + 2 * ch, where the mast starts. A
  // freeboard of 0.9 gives 1.31 and a roof at 3.52.
  const float ch = s.freeboard * 0.9f + 0.5f;
  m.box({cx, s.freeboard + ch, cabin_z}, {s.beam * 0.3f, ch, s.length * 0.13f}, kWhite);
  m.box({cx, s.freeboard + ch * 1.8f, cabin_z + s.length * 0.1f}, {s.beam * 0.28f, ch * 0.25f, 0.2f}, kGlass);
  if (s.mast) m.cylinder({cx, s.freeboard + ch * 2, cabin_z}, {cx, s.freeboard + ch * 2 + s.length * 0.22f, cabin_z}, 0.12f, 4, kDark);
  // Turrets go fore and aft in turn, each later pair closer to the middle. The integer t / 2
  // numbers the pair: a length of 35 gives z 9.8, -9.8, 6.3 and -6.3. The first pair has one
  // barrel each, later turrets two.
  for (int t = 0; t < s.turrets; ++t) {
    bool fore = t % 2 == 0;
    float z = (fore ? 1.0f : -1.0f) * s.length * (0.28f - 0.1f * float(t / 2));
    m.turret({cx, s.freeboard, z}, s.beam * 0.3f, t < 2 ? 1 : 2, s.length * 0.12f, kSteel, fore ? 0.0f : 180.0f);
  }
  // The sign of side also flips the 8 degree turn, so the two boxes mirror each other.
  if (s.missile_box)
    for (int side : {-1, 1})
      m.box({cx + side * s.beam * 0.28f, s.freeboard + 0.5f, -s.length * 0.38f}, {s.beam * 0.1f, 0.4f, s.length * 0.07f},
            kSteel, side * 8.0f);
}

// The tip points along +z, the same forward direction as the ships' bows.
void shell(MeshBuilder& m) {
  m.cylinder({0, 0, -0.4f}, {0, 0, 0.3f}, 0.15f, 5, Vec4{0.9f, 0.7f, 0.2f, 0});
  m.cone({0, 0, 0.3f}, {0, 0, 0.55f}, 0.15f, 5, Vec4{0.9f, 0.7f, 0.2f, 0});
}

void missile(MeshBuilder& m) {
  m.cylinder({0, 0, -1.8f}, {0, 0, 1.4f}, 0.25f, 6, kWhite);
  m.cone({0, 0, 1.4f}, {0, 0, 2.1f}, 0.25f, 6, kRedLead);
  // Two thin plates at right angles form the cross of tail fins.
  m.box({0, 0, -1.5f}, {0.8f, 0.04f, 0.3f}, kDark);
  m.box({0, 0, -1.5f}, {0.04f, 0.8f, 0.3f}, kDark);
}

void crate(MeshBuilder& m) {
  m.box({0, 0.8f, 0}, {0.9f, 0.9f, 0.9f}, Vec4{0.70f, 0.52f, 0.25f, 0});
  // The band is 0.05 wider than the wood on each side, so it shows; it alone takes the tint.
  m.box({0, 0.8f, 0}, {0.95f, 0.2f, 0.95f}, kTinted);
}

void buoy(MeshBuilder& m) {
  // The float reaches 1 below the waterline, so its underside stays hidden.
  m.cylinder({0, -1, 0}, {0, 1.5f, 0}, 1.2f, 8, Vec4{0.95f, 0.75f, 0.1f, 0});
  m.cone({0, 1.5f, 0}, {0, 5, 0}, 0.8f, 6, Vec4{0.95f, 0.2f, 0.1f, 0});
}

using Builder = std::function<void(MeshBuilder&)>;

// Built on the first call and kept. The keys are views of string literals, which live as long as
// the program; a name put together at run time would leave its key dangling.
const std::map<std::string_view, Builder, std::less<>>& builders() {
  static const auto table = [] {
    std::map<std::string_view, Builder, std::less<>> t{
        {"cruiser", cruiser},         {"battleship", battleship}, {"bismark", bismark},
        {"submarine", submarine},     {"transport", transport},   {"small_boat", small_boat},
        {"protected_ship", protected_ship}, {"coastal_gun", coastal_gun}, {"oil_platform", oil_platform},
        {"tank", tank},               {"aircraft", aircraft},     {"mine", mine},
        {"island", island},           {"shell", shell},           {"missile", missile},
        {"crate", crate},             {"buoy", buoy},
    };
    static const std::array<std::string_view, 10> boat_names{"player_boat_0", "player_boat_1", "player_boat_2",
                                                             "player_boat_3", "player_boat_4", "player_boat_5",
                                                             "player_boat_6", "player_boat_7", "player_boat_8",
                                                             "player_boat_9"};
    // The lambda copies i because it is called long after the loop has ended.
    for (size_t i = 0; i < boat_names.size(); ++i)
      t.emplace(boat_names[i], [i](MeshBuilder& m) { player_boat(m, kPlayerBoats[i]); });
    return t;
  }();
  return table;
}

}  // namespace

// Reads no file and reports no fault: the folder and the list are ignored and the result is 0. The
// static makes the first call register every mesh and later calls do nothing.
int LoadUnitLooks(const std::filesystem::path&, std::vector<std::string>&) {
  static const bool registered = [] {
    for (const auto& [name, build] : builders()) {
      MeshBuilder builder;
      build(builder);
      register_mesh(std::string(name), builder.finish());
    }
    return true;
  }();
  (void)registered;
  return 0;
}

// True for any registered mesh of that name; the models built here count only after LoadUnitLooks
// has run.
bool IsLook(std::string_view name) { return engine::render::has_mesh(name); }
