/*
 * Runs downloads against a local HTTP server and checks results, refusals, limits and
 * cancellation. WebTest::run hands an awaiter to a routine, which stores the response and the
 * frame it resumed in, and steps the world until that response appears. Tests of downloads that
 * must fail at once skip the frame loop and ask the awaiter directly. A parameterized test covers
 * failing replies under one short timeout.
 */
#include "engine/platform/web.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/app_paths.hpp"
#include "engine/core/core.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/platform_settings.hpp"
#include "test_http_server.hpp"

namespace {
using namespace std::chrono_literals;

struct Outcome {
  std::optional<engine::WebResponse> response;
  int64_t frame = -1;  // frame in which the routine resumed
};

// The awaiter is moved into the coroutine's own frame, but out and world are references and must
// outlive the wait.
engine::Routine await_download(engine::WebAwaiter download, Outcome& out, const engine::World& world) {
  out.response = co_await std::move(download);
  out.frame = world.time().frame_count;
}

class WebTest : public ::testing::Test {
 protected:
  engine::World world;
  TestHttpServer server;

  // Starts the routine at frame 0 and steps frames until it resumes (at most 10 s).
  Outcome run(engine::WebAwaiter download) {
    Outcome out;
    world.scheduler().start(await_download(std::move(download), out, world), nullptr, 0);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // After 10 s without a result the response stays empty, which is why callers assert it before
    // looking inside.
    while (!out.response && std::chrono::steady_clock::now() < deadline) {
      world.step(1.0 / 60.0);
      std::this_thread::sleep_for(1ms);
    }
    return out;
  }
};

TEST_F(WebTest, text_and_bytes_arrive_unchanged_after_frames_have_passed) {
  engine::Web web;
  server.set("/desc.json", R"({"Version": 3})");
  Outcome text = run(web.download_text(server.url("/desc.json")));
  ASSERT_TRUE(text.response);
  EXPECT_TRUE(text.response->ok()) << text.response->error;
  EXPECT_EQ(text.response->body, R"({"Version": 3})");
  EXPECT_EQ(text.response->status, 200);
  EXPECT_GE(text.frame, 1);  // the routine waited; the frame loop went on meanwhile

  // The length is given because the literal holds zero bytes; without it the string would end
  // after four bytes.
  std::string binary("\x89PNG\0\0\xff\x01", 8);
  server.set("/icon.png", TestHttpServer::Reply{.body = binary, .content_type = "image/png"});
  Outcome bytes = run(web.download_bytes(server.url("/icon.png")));
  ASSERT_TRUE(bytes.response && bytes.response->ok());
  EXPECT_EQ(bytes.response->body, binary);
  EXPECT_EQ(bytes.response->bytes().size(), 8u);
}

TEST_F(WebTest, addresses_other_than_http_or_https_fail_at_once_without_a_request) {
  engine::Web web;
  for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "", "not a url", "http://",
                          "gopher://127.0.0.1:70/"}) {
    engine::WebAwaiter download = web.download_text(url);
    // Ready without a world step, so the refusal does not depend on the frame loop. An address
    // with the right scheme but no host gets the same message.
    EXPECT_TRUE(download.await_ready()) << url;
    engine::WebResponse response = download.await_resume();
    EXPECT_NE(response.error.find("only http and https"), std::string::npos) << url << ": " << response.error;
  }
  // The scheme is matched without regard to case.
  EXPECT_TRUE(engine::Web::fetchable("HTTPS://example.org/a"));
}

// Offline play fetches nothing: a download fails in the frame it is asked for, whatever the
// network's timing, and no request leaves. The platform services make the game's settings
// offline under SEAWICK_NETWORK=offline, as test runs set it.
TEST_F(WebTest, offline_play_fails_every_download_at_once_without_a_request) {
  server.set("/desc.json", R"({"Version": 3})");
  engine::PlatformSettings settings;
  settings.network_offline = true;
  engine::Web web(settings);
  engine::WebAwaiter download = web.download_text(server.url("/desc.json"));
  ASSERT_TRUE(download.await_ready());
  EXPECT_NE(download.await_resume().error.find("offline"), std::string::npos);

  const char* before = std::getenv("SEAWICK_NETWORK");
  // setenv may invalidate the pointer from getenv, so the text is copied; from here on the pointer
  // serves just to tell unset from empty.
  const std::string kept = before ? before : "";
  setenv("SEAWICK_NETWORK", "offline", 1);
  engine::World game;
  game.emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_CONTENT_DIR, ::testing::TempDir()});
  engine::install_platform_services(game);
  EXPECT_TRUE(game.service<engine::PlatformSettings>()->network_offline);
  EXPECT_TRUE(game.service<engine::Web>()->download_bytes(server.url("/desc.json")).await_ready());
  if (before)
    setenv("SEAWICK_NETWORK", kept.c_str(), 1);
  else
    unsetenv("SEAWICK_NETWORK");
  EXPECT_EQ(server.total_hits(), 0);
}

struct FailureCase {
  const char* name;
  TestHttpServer::Reply reply;
  size_t max_bytes;
  const char* error_fragment;
};

// WebTest already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class WebFailure : public WebTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebFailure, fails_with_an_error_text_and_no_body) {
  const FailureCase& c = GetParam();
  engine::Web web;
  server.set("/x", c.reply);
  // 0.3 s is well under the 3000 ms delay of too_slow, so the timeout ends that case first.
  Outcome out = run(web.download(server.url("/x"), {.timeout_seconds = 0.3, .max_bytes = c.max_bytes}));
  ASSERT_TRUE(out.response);
  EXPECT_FALSE(out.response->ok());
  EXPECT_NE(out.response->error.find(c.error_fragment), std::string::npos) << out.response->error;
  EXPECT_TRUE(out.response->body.empty());
}

// With a length, 5000 bytes can be refused from the header; the chunked 50000 have none, so the
// cap must be checked while bytes arrive. The fragment "rotocol" matches the word with a capital
// or a small first letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebFailure,
    ::testing::Values(
        FailureCase{"not_found", {.status = 404, .body = "missing"}, 1000, "HTTP status 404"},
        FailureCase{"server_error", {.status = 500}, 1000, "HTTP status 500"},
        FailureCase{"too_large_with_length", {.body = std::string(5000, 'x')}, 4096, "larger than 4096 bytes"},
        FailureCase{"too_large_without_length",
                    {.body = std::string(50000, 'x'), .chunked = true},
                    4096,
                    "larger than 4096 bytes"},
        FailureCase{"too_slow", {.body = "late", .delay_ms = 3000}, 1000, "timed out"},
        FailureCase{"redirect_to_a_file", {.status = 302, .location = "file:///etc/passwd"}, 1000, "rotocol"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WebTest, a_refused_connection_is_an_error) {
  engine::Web web;
  std::string url;
  {
    TestHttpServer closed;  // bound, then gone: nothing listens on its port any more
    // The address is taken while the server still exists; the download starts after the block has
    // freed the port.
    url = closed.url("/x");
  }
  Outcome out = run(web.download_text(url));
  ASSERT_TRUE(out.response);
  EXPECT_FALSE(out.response->ok());
  EXPECT_FALSE(out.response->error.empty());
}

TEST_F(WebTest, a_body_exactly_at_the_cap_is_accepted) {
  engine::Web web;
  // The cap is inclusive: 4096 bytes pass at a limit of 4096. Sent in chunks, the size is known
  // only by counting.
  server.set("/x", TestHttpServer::Reply{.body = std::string(4096, 'y'), .chunked = true});
  Outcome out = run(web.download(server.url("/x"), {.timeout_seconds = 5, .max_bytes = 4096}));
  ASSERT_TRUE(out.response);
  EXPECT_TRUE(out.response->ok()) << out.response->error;
  EXPECT_EQ(out.response->body.size(), 4096u);
}

TEST_F(WebTest, shutting_down_cancels_a_running_download_at_once) {
  server.set("/slow", TestHttpServer::Reply{.body = "late", .delay_ms = 5000});
  auto web = std::make_unique<engine::Web>();
  engine::WebAwaiter download = web->download(server.url("/slow"), {.timeout_seconds = 10, .max_bytes = 100});
  // Gives the request time to get under way, so that a running transfer is cancelled.
  std::this_thread::sleep_for(100ms);
  auto start = std::chrono::steady_clock::now();
  web.reset();
  // Two seconds lie far below the 5 s reply delay and the 10 s timeout, so waiting for either
  // would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // The awaiter outlives the Web that made it and must still deliver a result.
  ASSERT_TRUE(download.await_ready());
  EXPECT_NE(download.await_resume().error.find("cancelled"), std::string::npos);
}

}  // namespace
