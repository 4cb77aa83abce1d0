// Downloading the bulletin, against a real HTTP server on 127.0.0.1.
#include "tests/solar/bulletins.h"
#include "tests/solar/proxy_environment.h"
#include "solar/geoalert.h"
#include "tests/support/http_test_server.h"
#include "solar/loadable_fetch.h"
#include "solar/transfer_cancel.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <future>
#include <netinet/in.h>
#include <optional>
#include <ostream>
#include <sys/socket.h>
#include <unistd.h>

namespace orvela::solar {
namespace {

using namespace testing;
using Clock = std::chrono::steady_clock;

const std::string Path = "/text/wwv.txt";
const std::string Issued = "2026 Dec 10 0305 UTC";

struct Timed {
    GeoAlert alert;
    double seconds;
};

using Download = GeoAlert (*)(const std::string& url, const FetchOptions& options);

// The two ways to the bulletin: libcurl linked in (the window), and the
// network module opened on demand (the command line). Both keep every rule.
struct Way {
    const char* name;
    Download get;
};

GeoAlert ThroughTheModule(const std::string& url, const FetchOptions& options)
{
    static LoadableFetch module({ORVELA_FETCH_MODULE_PATH});
    return module.Get(url, options);
}

void PrintTo(const Way& way, std::ostream* os)
{
    *os << way.name;
}

const Way Ways[] = {{"Linked", &GetSolarFlux}, {"Module", &ThroughTheModule}};

Timed Fetch(const std::string& url, const FetchOptions& options = {2000, 5000}, Download get = &GetSolarFlux)
{
    const auto start = Clock::now();
    GeoAlert alert = get(url, options);
    return {std::move(alert), std::chrono::duration<double>(Clock::now() - start).count()};
}

void ExpectOk(const GeoAlert& a, const std::string& issued, int flux)
{
    EXPECT_TRUE(a.Ok) << a.Problem;
    EXPECT_EQ(a.Issued, issued);
    EXPECT_EQ(a.Flux, flux);
    EXPECT_EQ(a.Problem, "");
}

void ExpectFailed(const GeoAlert& a, const std::string& problemPart)
{
    EXPECT_FALSE(a.Ok);
    EXPECT_EQ(a.Issued, "");
    EXPECT_EQ(a.Flux, 0);
    EXPECT_NE(a.Problem.find(problemPart), std::string::npos) << a.Problem;
}

class Fetching : public ::testing::Test {
    ProxyEnvironment environment_;
};

// The real bulletins, and the request that fetched them.
TEST_F(Fetching, RealBulletins)
{
    for (const RealBulletin& c : RealBulletins) {
        SCOPED_TRACE(c.file);
        HttpTestServer server(Routes({{Path, Reply(200, Fixture(c.file), {{"Content-Type", "text/plain"}})}}));
        ExpectOk(Fetch(server.Url(Path)).alert, c.issued, c.flux);

        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Line, "GET /text/wwv.txt HTTP/1.1");
        EXPECT_EQ(requests[0].Header("user-agent"), "ORVELA");
        EXPECT_NE(requests[0].Header("accept-encoding").find("gzip"), std::string::npos);
    }
}

struct FetchCase {
    const char* name;
    std::map<std::string, Handler> routes; // none: nobody listens
    std::optional<GeoAlert> expected;      // success, or
    std::string problem;                   // part of the failure's reason
    FetchOptions options{2000, 5000};
};

void PrintTo(const FetchCase& c, std::ostream* os)
{
    *os << c.name;
}

std::optional<GeoAlert> Ok(const std::string& issued, int flux)
{
    return GeoAlert{true, issued, flux, ""};
}

// Redirects the bulletin's address -> /r1 -> ... -> /r<hops - 1> -> the
// bulletin at /moved.
std::map<std::string, Handler> RedirectChain(int hops)
{
    std::map<std::string, Handler> routes{{"/moved", Reply(200, Bulletin())}};
    for (int i = 0; i < hops; ++i)
        routes[i == 0 ? Path : "/r" + std::to_string(i)] =
            Redirect(i == hops - 1 ? "/moved" : "/r" + std::to_string(i + 1));
    return routes;
}

// Short time-outs for the servers that stall.
constexpr FetchOptions Impatient{500, 800};

std::vector<FetchCase> FetchCases()
{
    const std::string body = Bulletin();
    const std::string html = "<!DOCTYPE html><html><head><title>Service Unavailable</title></head>"
                             "<body><h1>Service Unavailable</h1><p>Please try again later.</p></body></html>\n";
    std::string capitals = body;
    capitals.replace(capitals.find("Solar flux"), 10, "SOLAR FLUX");
    return {
        {"Reply700Bytes", {{Path, Reply(200, PadTo(body, 700))}}, Ok(Issued, 122), ""},
        {"Reply1500BytesSecondPieceWithoutThePhrase",
         {{Path, Reply(200, PadTo(body, 1500))}},
         {},
         "no \"Solar flux\" in bytes 1024..1499"},
        {"EmptyReply", {{Path, Reply(200, "")}}, {}, "empty reply"},
        {"NoIssued", {{Path, Reply(200, "Solar flux 122 and estimated planetary A-index 5.\n")}}, Ok("", 122), ""},
        {"PhraseInCapitals", {{Path, Reply(200, capitals)}}, {}, "no \"Solar flux\" in bytes 0.."},
        {"DataOutage", {{Path, Reply(200, Bulletin("???"))}}, {}, "followed by \"???\", not a whole number"},
        {"TwoDigitFlux", {{Path, Reply(200, Bulletin("67"))}}, Ok(Issued, 67), ""},
        {"FluxOf620", {{Path, Reply(200, Bulletin("620"))}}, Ok(Issued, 620), ""},
        // An error status fails whatever the body holds.
        {"NotFoundPageHoldingABulletin", {{Path, Reply(404, body)}}, {}, "HTTP status 404"},
        {"NotFoundWithoutABody", {{Path, Reply(404, "")}}, {}, "HTTP status 404"},
        {"ServiceUnavailable", {{Path, Reply(503, html, {{"Content-Type", "text/html"}})}}, {}, "HTTP status 503"},
        {"HtmlErrorPageWithStatus200",
         {{Path, Reply(200, html, {{"Content-Type", "text/html"}})}},
         {},
         "no \"Solar flux\" in bytes 0.."},
        {"OneRedirect", {{Path, Redirect("/moved", 301)}, {"/moved", Reply(200, body)}}, Ok(Issued, 122), ""},
        {"FiveRedirects", RedirectChain(5), Ok(Issued, 122), ""},
        {"SixRedirects", RedirectChain(6), {}, "Maximum (5) redirects followed"},
        // Only http and https: a redirect elsewhere is not followed, even to a good bulletin.
        {"RedirectToALocalFile", {{Path, Redirect("file://" ORVELA_SOLAR_FIXTURES "/2025-03-14.txt")}}, {}, "file"},
        {"GzipReply", {{Path, Gzipped(Fixture("2025-08-16.txt"))}}, Ok("2025 Aug 16 0605 UTC", 123), ""},
        {"GzipReplyOf1500Bytes", {{Path, Gzipped(PadTo(body, 1500))}}, {}, "no \"Solar flux\" in bytes 1024..1499"},
        {"ChunkedInSmallChunks",
         {{Path, Chunked(PadTo(body, 1024) + PadTo("Solar flux 131\n", 900), 7)}},
         Ok(Issued, 131),
         ""},
        // Any transfer error fails, even when what arrived would parse.
        {"ConnectionCutMidBody", {{Path, CutAfter(body)}}, {}, "transfer closed"},
        {"ServerStallsMidBody", {{Path, StallAfter(body)}}, {}, "timed out", Impatient},
        {"ServerNeverAnswers", {{Path, NeverAnswer()}}, {}, "timed out", Impatient},
        {"ConnectionRefused", {}, {}, "Failed to connect", Impatient},
    };
}

// The refused connection needs a port that refuses at once and that no
// other test takes meanwhile: a socket bound on it, never listening, does
// both.
TEST(AClosedPort, RefusesConnectionsAndCannotBeTaken)
{
    const ClosedPort closed;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(closed.Port()));

    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    errno = 0;
    EXPECT_EQ(connect(client, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), -1);
    EXPECT_EQ(errno, ECONNREFUSED);
    close(client);

    const int other = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(other, 0);
    const int one = 1;
    ASSERT_EQ(setsockopt(other, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one), 0);
    errno = 0;
    EXPECT_EQ(bind(other, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), -1);
    EXPECT_EQ(errno, EADDRINUSE);
    close(other);
}

class FetchRule : public ::testing::TestWithParam<std::tuple<Way, FetchCase>> {
    ProxyEnvironment environment_;
};

TEST_P(FetchRule, Reply)
{
    const auto& [way, c] = GetParam();
    std::optional<HttpTestServer> server;
    const ClosedPort closed;
    std::string url = closed.Origin() + Path;
    if (!c.routes.empty()) {
        server.emplace(Routes(c.routes));
        url = server->Url(Path);
    }

    const Timed t = Fetch(url, c.options, way.get);
    if (c.expected)
        ExpectOk(t.alert, c.expected->Issued, c.expected->Flux);
    else
        ExpectFailed(t.alert, c.problem);
    // Within the time-out, with room for a loaded machine or a sanitizer.
    EXPECT_LT(t.seconds, c.options.TotalTimeoutMs / 1000.0 + 10.0);
}

INSTANTIATE_TEST_SUITE_P(Fetching, FetchRule,
                         ::testing::Combine(::testing::ValuesIn(Ways), ::testing::ValuesIn(FetchCases())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A field of /proc/self/status in kB: VmHWM, the resident memory at its
// highest since the last reset, or VmRSS, the resident memory now. Nothing
// when the kernel does not give it.
std::optional<long> StatusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return std::nullopt;
}

// Resets the peak to the present resident memory; false when the kernel
// refuses it.
bool ResetPeakResident()
{
    const int fd = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = write(fd, "5", 1) == 1;
    close(fd);
    return written;
}

constexpr std::uint64_t TenMegabytes = 10ull << 20;

// A reply of 10 MB whose every piece holds the phrase is read to its end,
// a piece at a time: the peak memory hardly moves.
TEST_F(Fetching, HugeReplyIsReadInLittleMemory)
{
    const std::string piece = PadTo(Bulletin("150"), GeoAlertParser::PieceSize);
    HttpTestServer server(
        Routes({{Path, Stream(TenMegabytes, [&piece](std::uint64_t) { return std::string_view(piece); })}}));
    // A first download sets up what libcurl keeps for the whole run.
    ASSERT_TRUE(Fetch(server.Url(Path)).alert.Ok);

    const bool reset = ResetPeakResident();
    const std::optional<long> before = StatusKb("VmHWM");
    const std::optional<long> resident = StatusKb("VmRSS");
    const Timed t = Fetch(server.Url(Path), {2000, 20000});
    const std::optional<long> after = StatusKb("VmHWM");

    ExpectOk(t.alert, Issued, 150);
    EXPECT_GE(server.BytesSent(), 2 * TenMegabytes);
    // Without a peak that starts from the present, the growth means nothing.
    if (!reset)
        GTEST_SKIP() << "memory not measured: /proc/self/clear_refs cannot be written";
    if (!before || !resident || !after)
        GTEST_SKIP() << "memory not measured: /proc/self/status has no VmHWM or VmRSS";
    if (*before - *resident > 1024)
        GTEST_SKIP() << "memory not measured: the peak (" << *before << " kB) did not drop to the resident memory ("
                     << *resident << " kB) when reset";
    const long growth = *after - *before;
    EXPECT_LT(growth, 4 * 1024) << "peak resident memory grew by " << growth << " kB";
    RecordProperty("peak_growth_kb", std::to_string(growth));
}

// An endless reply is left at its first piece without the phrase, also when
// the parser stops the transfer from across the module's interface.
TEST_F(Fetching, EndlessReplyStopsAtTheFirstPieceWithoutThePhrase)
{
    const std::string first = PadTo(Bulletin(), GeoAlertParser::PieceSize);
    const std::string filler = PadTo("", 16 * 1024);
    for (const Way& way : Ways) {
        SCOPED_TRACE(way.name);
        HttpTestServer server(Routes({{Path, Stream(TenMegabytes, [&](std::uint64_t at) {
                                           return std::string_view(at == 0 ? first : filler);
                                       })}}));

        const Timed t = Fetch(server.Url(Path), {2000, 20000}, way.get);
        ExpectFailed(t.alert, "no \"Solar flux\" in bytes 1024..2047");
        EXPECT_LT(t.seconds, 10.0) << "the download waited for its time-out";
        // The server stops once the client has closed; what it sent before is
        // what the socket buffers held.
        EXPECT_LT(server.BytesSent(), TenMegabytes / 8) << "sent " << server.BytesSent() << " bytes";
        RecordProperty(std::string("bytes_sent_") + way.name, std::to_string(server.BytesSent()));
    }
}

// A cancel ends the download at once, whatever it waits for, long before
// its time-outs: the program ends without waiting for the network.
TEST_F(Fetching, ACancelEndsTheDownloadAtOnce)
{
    struct Case {
        const char* name;
        bool cancelledAtStart; // cancelled before the download starts
        bool bodyStarted;      // the server stalls after the head and half the body
    };
    const Case cases[] = {
        {"before the download", true, false},
        {"waiting for the reply", false, false},
        {"in the middle of the body", false, true},
    };
    const std::string body = Bulletin();
    // Time-outs far beyond the test's own bound.
    constexpr FetchOptions Patient{600000, 600000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::promise<void> stalling;
        std::optional<HttpTestServer> server(std::in_place, [&](const HttpRequest&, HttpConnection& connection) {
            if (c.bodyStarted &&
                !connection.Send(Head(200, {{"Content-Length", std::to_string(2 * body.size())}}) + body))
                return;
            stalling.set_value();
            connection.WaitForClose();
        });
        const std::string url = server->Url(Path);
        TransferCancel cancel;
        if (c.cancelledAtStart)
            cancel.Cancel();
        auto download = std::async(std::launch::async, [&] { return GetSolarFlux(url, Patient, cancel); });
        if (!c.cancelledAtStart) {
            EXPECT_EQ(stalling.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
            cancel.Cancel();
        }
        EXPECT_EQ(download.wait_for(std::chrono::seconds(60)), std::future_status::ready)
            << "the cancelled download went on";
        // Ends any stall left, and with it a download that went on.
        server.reset();
        ExpectFailed(download.get(), "the download was cancelled");
        if (c.cancelledAtStart) {
            EXPECT_EQ(stalling.get_future().wait_for(std::chrono::seconds(0)), std::future_status::timeout)
                << "a download cancelled beforehand still sent its request";
        }
    }
}

// Proxies come from the environment as libcurl reads them.
TEST_F(Fetching, ProxyFromTheEnvironment)
{
    const std::string address = "http://flux.example.invalid/text/wwv.txt";
    HttpTestServer proxy(Routes({{address, Reply(200, Bulletin())}}));
    setenv("http_proxy", proxy.Origin().c_str(), 1);

    ExpectOk(Fetch(address).alert, Issued, 122);
    auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Line, "GET " + address + " HTTP/1.1");
    EXPECT_EQ(requests[0].Header("host"), "flux.example.invalid");
    EXPECT_EQ(requests[0].Header("user-agent"), "ORVELA");

    // no_proxy sends the request past the proxy.
    HttpTestServer direct(Routes({{Path, Reply(200, Bulletin("99"))}}));
    setenv("no_proxy", "127.0.0.1", 1);
    ExpectOk(Fetch(direct.Url(Path)).alert, Issued, 99);
    EXPECT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(direct.Requests().size(), 1u);
}

TEST(FluxAddress, DefaultServiceAndMessage)
{
    // The build's address, NOAA's unless the build was given another, is one
    // the download can use: a web address whose service part is a proper
    // part of it, the rest naming the bulletin's file.
    const std::string url = DefaultFluxUrl();
    EXPECT_TRUE(url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) << url;
    const std::string service = ServiceAddress(url);
    ASSERT_LT(service.size(), url.size()) << url;
    EXPECT_EQ(url.substr(0, service.size()), service);
    EXPECT_EQ(url[service.size()], '/') << url;

    struct Case {
        std::string url;
        std::string service;
    };
    for (const Case& c : {Case{"https://services.swpc.noaa.gov/text/wwv.txt", "https://services.swpc.noaa.gov"},
                          Case{"http://127.0.0.1:8080/text/wwv.txt", "http://127.0.0.1:8080"},
                          Case{"http://[::1]:8080/wwv.txt?x=1", "http://[::1]:8080"},
                          Case{"https://user:secret@mirror.example.org/wwv.txt", "https://mirror.example.org"},
                          Case{"http://host.example.org", "http://host.example.org"}}) {
        EXPECT_EQ(ServiceAddress(c.url), c.service) << c.url;
        EXPECT_EQ(FailureMessage(c.url), "Could not download Geophysical Alert Message wwv.txt from " + c.service);
    }
}

} // namespace
} // namespace orvela::solar
