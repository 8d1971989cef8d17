/*
 * Opens the engine's mixer on SDL drivers that need no sound card and checks clips, volumes, music
 * and sources through it. The dummy driver serves where only the mixer's answers matter; the disk
 * driver writes the mixed samples to a raw file, which is read back and measured. Tests start from
 * open_audio, which points the mixer at the game's clip folder so that clips can be asked for by
 * name. The source tests step a world by hand and run twice, with a device and without.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/audio.hpp"

namespace {

namespace audio = engine::audio;

// button_click is left out because it must be shorter and softer than the limits these clips are
// held to.
const char* const kGameClips[] = {"coin_pop",       "coin_pick",  "nitro_pick", "purchase", "level_complete",
                                  "coins_counting", "bip",        "beep",       "gunshot",  "missile_launch",
                                  "explosion",      "music_loop", "menu_music", "hit",      "splash",
                                  "aircraft"};

// A failed open is recorded as a test failure and gives null, so callers that go on to use the
// mixer assert it first. With device false the driver name does not matter: the mixer reports
// "none".
std::unique_ptr<audio::Audio> open_audio(const std::string& driver = "dummy", bool device = true) {
  std::string error;
  audio::AudioConfig config;
  config.driver = driver;
  config.device = device;
  auto mixer = audio::Audio::open(config, error);
  EXPECT_TRUE(mixer) << error;
  if (mixer) mixer->set_clip_folder(std::filesystem::path(SEAWICK_CONTENT_DIR) / "audio");
  return mixer;
}

// The loudest sample as a share of full scale, reading the chunk as signed 16-bit samples: alen
// counts bytes, hence the halving. A peak of 16384 gives 0.5. Samples are widened to int before
// abs because -32768 has no positive counterpart in 16 bits.
double peak_of(const Mix_Chunk& chunk) {
  const auto* samples = reinterpret_cast<const int16_t*>(chunk.abuf);
  int peak = 0;
  for (size_t i = 0; i < chunk.alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
  return peak / 32768.0;
}

TEST(Audio, every_clip_the_game_needs_is_a_real_sound) {
  auto mixer = open_audio();
  ASSERT_TRUE(mixer);
  for (const char* name : kGameClips) {
    SCOPED_TRACE(name);
    auto clip = mixer->clip(name);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->seconds(), 0.03);
    // Normalised with headroom: loud enough to hear, never near full scale (the device's
    // resampling lifts the peaks of square waves and noise a little).
    EXPECT_GT(peak_of(*clip->chunk()), 0.3);
    EXPECT_LT(peak_of(*clip->chunk()), 0.9);
  }
  EXPECT_GT(mixer->clip("music_loop")->seconds(), 8.0);
  EXPECT_GT(mixer->clip("menu_music")->seconds(), 20.0);
  // The menus' click is heard on every tap: short and soft.
  auto click = mixer->clip("button_click");
  ASSERT_TRUE(click);
  EXPECT_LT(click->seconds(), 0.03);
  EXPECT_LT(peak_of(*click->chunk()), 0.25);
  EXPECT_GT(peak_of(*click->chunk()), 0.05);
}

// The loudest second a fight has: explosions on top of one another, missiles, guns and
// hits over the music, every source at full volume. The mix the device gets stays under
// full scale (the limiter takes the peaks) and is still loud.
TEST(Audio, the_mix_of_a_fights_loudest_second_never_reaches_full_scale) {
  // The process id in the name keeps test processes running at once from writing to the same file.
  // SDL reads both variables when the disk device opens, so they are set before open_audio.
  const auto file = std::filesystem::temp_directory_path() / ("seawick_mix_" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "5", 1);
  {
    // The mixer lives in a scope of its own so that it is destroyed, and its output file closed,
    // before the file is read.
    auto mixer = open_audio("disk");
    ASSERT_TRUE(mixer);
    ASSERT_EQ(mixer->driver(), "disk");
    mixer->play_music(mixer->clip("music_loop"), 1.0f);
    const std::pair<const char*, int> shots[] = {{"explosion", 6}, {"missile_launch", 4}, {"gunshot", 8}, {"hit", 6}};
    for (int round = 0; round < 3; ++round) {
      for (auto [name, count] : shots) {
        auto clip = mixer->clip(name);
        ASSERT_TRUE(clip);
        // One round starts 6 + 4 + 8 + 6 = 24 sounds at once on top of the music.
        for (int i = 0; i < count; ++i) mixer->play(*clip, 1.0f, false);
      }
      SDL_Delay(300);
    }
    SDL_Delay(200);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  // Without this check an empty file would pass the full-scale test below, having no samples to
  // count.
  ASSERT_GT(bytes.size(), 44100u);
  const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
  int peak = 0, at_full_scale = 0;
  for (size_t i = 0; i < bytes.size() / 2; ++i) {
    peak = std::max(peak, std::abs(int(samples[i])));
    // Both ends count as full scale, and -32767 is included along with -32768 so that a symmetric
    // limit is caught too.
    at_full_scale += samples[i] >= 32767 || samples[i] <= -32767;
  }
  EXPECT_EQ(at_full_scale, 0);
  // The peak has to land between about 19660 and 31129.
  EXPECT_LT(peak, 32767 * 0.95);
  EXPECT_GT(peak, 32767 * 0.6) << "the limiter keeps the fight loud";
}

// Music and effects follow their own volume settings.
TEST(Audio, music_and_effects_volumes_are_kept_apart_and_within_zero_and_one) {
  auto mixer = open_audio();
  ASSERT_TRUE(mixer);
  mixer->set_bus_volume(audio::Bus::Music, 0.25f);
  // Out of range on purpose: 7 must be stored as 1.
  mixer->set_bus_volume(audio::Bus::Effects, 7.0f);
  EXPECT_EQ(mixer->bus_volume(audio::Bus::Music), 0.25f);
  EXPECT_EQ(mixer->bus_volume(audio::Bus::Effects), 1.0f);
  mixer->play_music(mixer->clip("music_loop"), 1.0f);
  auto shot = mixer->clip("gunshot");
  const int effect = mixer->play(*shot, 1.0f, false);
  ASSERT_GE(effect, 0);
  mixer->set_bus_volume(audio::Bus::Music, 0.0f);
  // A volume of -1 only queries the channel. Muting the music must leave the running effect
  // audible, and muting the effects must reach a sound that has already started.
  EXPECT_GT(Mix_Volume(effect, -1), 0);
  mixer->set_bus_volume(audio::Bus::Effects, 0.0f);
  EXPECT_EQ(Mix_Volume(effect, -1), 0);
}

TEST(Audio, playing_through_the_disk_driver_writes_sound) {
  const auto file = std::filesystem::temp_directory_path() / ("seawick_audio_" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "5", 1);
  {
    auto mixer = open_audio("disk");
    ASSERT_TRUE(mixer);
    ASSERT_EQ(mixer->driver(), "disk");
    auto clip = mixer->clip("explosion");
    ASSERT_TRUE(clip);
    ASSERT_GE(mixer->play(*clip, 1.0f, false), 0);
    // The sound is mixed while the test sleeps; leaving the scope at once would cut it off.
    SDL_Delay(400);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  ASSERT_GT(bytes.size(), 4000u);
  const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
  const size_t count = bytes.size() / 2;
  double sum = 0;
  // Summed in double, since the squares of loud 16-bit samples soon overflow an int. The root mean
  // square must pass 300, about 1% of full scale, where silence would give 0.
  for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
  EXPECT_GT(std::sqrt(sum / double(count)), 300.0);
}

TEST(Audio, an_unusable_driver_falls_back_to_silence_with_one_log_line) {
  // Capturing starts before the mixer opens, because the line is logged during the open.
  engine::LogCapture log;
  auto mixer = open_audio("no-such-driver");
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->driver(), "dummy");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("no sound device"), std::string::npos);
}

TEST(Audio, a_missing_clip_reads_as_none_with_one_error_line) {
  auto mixer = open_audio();
  engine::LogCapture log;
  EXPECT_FALSE(mixer->clip("no_such_sound"));
  // The second request still finds nothing but must not log again, so a missing clip asked for
  // repeatedly does not flood the log.
  EXPECT_FALSE(mixer->clip("no_such_sound"));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Audio, broken_wav_bytes_are_refused_with_a_message) {
  auto mixer = open_audio();
  // The RIFF tag is right but the bytes end inside the size field, so a check of the tag alone
  // would not refuse them.
  const uint8_t junk[] = {'R', 'I', 'F', 'F', 1, 2, 3};
  std::string error;
  EXPECT_FALSE(mixer->clip_from_wav("junk", junk, error));
  EXPECT_NE(error.find("junk"), std::string::npos);
}

TEST(Audio, one_music_loop_plays_at_a_time) {
  auto mixer = open_audio();
  mixer->play_music(mixer->clip("music_loop"), 0.5f);
  ASSERT_NE(mixer->music(), nullptr);
  EXPECT_EQ(mixer->music()->name(), "music_loop");
  // Music is replaced without a stop in between.
  mixer->play_music(mixer->clip("beep"), 0.5f);
  EXPECT_EQ(mixer->music()->name(), "beep");
  mixer->stop_music();
  EXPECT_EQ(mixer->music(), nullptr);
}

// Headless runs open no device: nothing of SDL's audio starts, yet every clip lasts as long
// as the mixer's, and what cannot be read is refused as with a device.
TEST(Audio, without_a_device_clips_keep_their_lengths_and_no_audio_starts) {
  auto mixer = open_audio("dummy");
  auto silent = open_audio("dummy", false);
  ASSERT_TRUE(mixer && silent);
  // The mixer with a device has to go first, or SDL's audio would still be running on its account
  // and the check below would say nothing about the silent one.
  mixer.reset();
  EXPECT_EQ(silent->driver(), "none");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Opened only after the SDL check, to give the lengths the silent clips are compared with.
  auto sounding = open_audio("dummy");
  for (const char* name : kGameClips) {
    SCOPED_TRACE(name);
    auto clip = silent->clip(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->chunk(), nullptr);
    EXPECT_NEAR(clip->seconds(), sounding->clip(name)->seconds(), 1e-4);
    // -1 stands for no channel: nothing sounds, and the caller gets no channel to control.
    EXPECT_EQ(silent->play(*clip, 1.0f, false), -1);
  }
  silent->play_music(silent->clip("music_loop"), 0.5f);
  // The current music is remembered even though nothing plays it.
  ASSERT_NE(silent->music(), nullptr);
  EXPECT_EQ(silent->music()->name(), "music_loop");
  silent->set_listener_volume(0.5f);
  EXPECT_EQ(silent->listener_volume(), 0.5f);

  engine::LogCapture log;
  EXPECT_FALSE(silent->clip("no_such_sound"));
  EXPECT_FALSE(silent->clip("no_such_sound"));
  EXPECT_EQ(log.lines().size(), 1u);
  const uint8_t junk[] = {'R', 'I', 'F', 'F', 1, 2, 3};
  std::string error;
  EXPECT_FALSE(silent->clip_from_wav("junk", junk, error));
  EXPECT_NE(error.find("junk"), std::string::npos);
}

TEST(Audio, listener_volume_is_kept_within_zero_and_one) {
  auto mixer = open_audio();
  mixer->set_listener_volume(1.7f);
  EXPECT_EQ(mixer->listener_volume(), 1.0f);
  mixer->set_listener_volume(-2.0f);
  EXPECT_EQ(mixer->listener_volume(), 0.0f);
}

// With a device (the dummy driver) and without one: a source plays alike either way.
class Source : public ::testing::TestWithParam<bool> {
 protected:
  Source() {
    // The mixer must be in the world before the clip is looked up, as the lookup goes through the
    // world's service.
    auto mixer = open_audio("dummy", GetParam());
    world.set_service(std::move(mixer));
    source = &world.create("Speaker").add_component<audio::AudioSource>();
    source->clip = world.service<audio::Audio>()->clip("beep");  // 0.35 s
  }
  // Advances the world's time without waiting for real time, so a source is expected to end by
  // stepped time, not by the device. Adding up 1/60 rounds, which can cost or add a step; the
  // tests keep well clear of a clip's end.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) world.step(1.0 / 60.0);
  }
  engine::World world;
  // Points at a component owned by the world above.
  audio::AudioSource* source = nullptr;
};

TEST_P(Source, plays_for_the_length_of_its_clip) {
  EXPECT_FALSE(source->is_playing());
  source->play();
  EXPECT_TRUE(source->is_playing());
  run(0.2);
  EXPECT_TRUE(source->is_playing());
  // 0.2 + 0.3 = 0.5 s in all, past the clip's 0.35 s.
  run(0.3);
  EXPECT_FALSE(source->is_playing());
}

TEST_P(Source, a_looping_source_plays_until_stopped_or_disabled) {
  source->loop = true;
  source->play();
  // Nearly three lengths of the clip, so it must have started over.
  run(1.0);
  EXPECT_TRUE(source->is_playing());
  source->stop();
  EXPECT_FALSE(source->is_playing());
  source->play();
  // Switching the object off must silence the source at once, with no step in between.
  source->object().set_active(false);
  EXPECT_FALSE(source->is_playing());
}

TEST_P(Source, one_shots_overlap_without_touching_the_source_clip) {
  auto shot = world.service<audio::Audio>()->clip("gunshot");
  source->play_one_shot(shot);
  source->play_one_shot(shot);
  // is_playing speaks for the source's own clip only, so one-shots leave it false.
  EXPECT_FALSE(source->is_playing());
  source->play();
  source->play_one_shot(shot);
  EXPECT_TRUE(source->is_playing());
}

TEST_P(Source, works_without_a_mixer_as_in_a_bare_test_world) {
  // This world has no audio service; the clip is borrowed from the fixture's mixer, and the source
  // must still keep track of playing and stopping.
  engine::World bare;
  auto& quiet = bare.create("Speaker").add_component<audio::AudioSource>();
  quiet.clip = source->clip;
  quiet.play();
  EXPECT_TRUE(quiet.is_playing());
  quiet.stop();
  EXPECT_FALSE(quiet.is_playing());
}

// Bool() gives false and true, so each Source test runs once per case, named after it.
INSTANTIATE_TEST_SUITE_P(Devices, Source, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "with_a_device" : "without_one"; });

}  // namespace
