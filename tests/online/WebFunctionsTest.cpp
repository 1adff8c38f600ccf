// The maker's web functions over real HTTP against the loopback maker server: the envelopes byte for
// byte, the addresses, the answers' decoding with its edge cases, a table of failures that each answer
// once with the failure values and their log line, time-outs, the address rule, and the answer reading
// that never throws.
#include "engine/core/GameObject.h"
#include "online/FacebookService.h"
#include "online/MakerAnswer.h"
#include "online/MakerWebClient.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/Harness.h"
#include "support/maker/LoopbackMakerServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <thread>

namespace {

using Sdk = sdk::SocialNetworkSdk;
using Maker = testing_support::LoopbackMakerServer;
using Endpoint = Maker::Endpoint;
using tavro::FBRankInfo;
using tavro::FBRankList;

// What one web function answered (all four kinds of callback fill it).
struct Outcome {
    // A count and not a flag, so that a second answer to the same request is noticed as well as a
    // missing one.
    int calls = 0;
    bool success = false;
    std::int64_t lastUpdate = 0;
    std::optional<tavro::FBSaveTable> table;
    // An empty optional means that the answer held no such list, which differs from a list without
    // entries.
    std::optional<FBRankList> top, current;
    std::int32_t currentRank = 0;
};

enum class Fn { Save, GetSave, SubmitScore, GetRank };

const char* NameOf(Fn fn) {
    switch (fn) {
        case Fn::Save: return "save";
        case Fn::GetSave: return "get save";
        case Fn::SubmitScore: return "submit score";
        case Fn::GetRank: return "get rank";
    }
    return "?";
}

// Lets a case put a fault on just the endpoint that the function under test calls.
Endpoint EndpointOf(Fn fn) {
    switch (fn) {
        case Fn::Save: return Endpoint::Save;
        case Fn::GetSave: return Endpoint::GetSave;
        case Fn::SubmitScore: return Endpoint::SubmitScore;
        case Fn::GetRank: return Endpoint::GetRank;
    }
    return Endpoint::Time;
}

// A port nothing listens on: bound once (without listening), then released.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The structure is zeroed and its port left at 0, which makes the system choose a free port
    // when the socket is bound.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // The length goes in as the buffer's size and comes back as the address's size; the call fills
    // in the port that was chosen.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The port is stored in network byte order and must be converted before it is written into an
    // address as text.
    return ntohs(addr.sin_port);
}

// The component on the real HTTP client and the loopback maker server, with a scripted player.
struct WebWorld {
    explicit WebWorld(bool dev = true) {
        Sdk::ResetForTests();
        Sdk::User& user = Sdk::Instance().Scripted().user;
        user.Id = "1234567890";
        // The quotes here and the quote and backslash in the mail address make the profile
        // exercise the escaping in both layers of the envelope.
        user.Name = "Ann \"A\" Example";
        user.Email = R"(q"uote\back@example.invalid)";
        server.Start();
        service = &engine::GameObject::Create("FacebookService").AddComponent<tavro::FacebookService>();
        // The mode and the links are set before Init and before the first request, because the
        // game code and the function addresses are derived from them.
        service->IsDev = dev;
        service->FBApiLink = server.FunctionLink();
        service->GraphApiLink = "https://graph.example.invalid";
        service->Init("kvx", {});
        h.RunFrames(1);
    }
    ~WebWorld() { Sdk::ResetForTests(); }

    // Logs in and runs the frames of the profile.
    void LogIn() {
        // The login and the profile are answered in later frames. Requests that carry the player's
        // name or mail need the profile, hence three frames and not one.
        service->Login([](bool) {});
        h.RunFrames(3);
    }
    // Starts the function and returns without waiting. The callbacks hold `out` by reference, so
    // the caller must keep it alive until the answer has come.
    void Call(Fn fn, Outcome& out, const std::string& saveText = "{}") {
        switch (fn) {
            case Fn::Save:
                service->FBSave(saveText, [&out](bool ok, std::int64_t last) {
                    ++out.calls;
                    out.success = ok;
                    out.lastUpdate = last;
                });
                break;
            case Fn::GetSave:
                service->FBGetSave([&out](bool ok, std::int64_t last, const std::optional<tavro::FBSaveTable>& table) {
                    ++out.calls;
                    out.success = ok;
                    out.lastUpdate = last;
                    out.table = table;
                });
                break;
            case Fn::SubmitScore:
                // The score does not fit into 32 bits, so a narrowing anywhere on the way to the
                // server and back would show.
                service->SubmitScore(9'000'000'000, 3, [&out](bool ok) {
                    ++out.calls;
                    out.success = ok;
                });
                break;
            case Fn::GetRank:
                // The arguments are the leaderboard, the first rank, the last rank and the user
                // count, as the expected request body of the envelope test shows.
                service->GetRank(3, 1, 10, 5,
                                 [&out](bool ok, const std::optional<FBRankList>& top, const std::optional<FBRankList>& current,
                                        std::int32_t rank) {
                                     ++out.calls;
                                     out.success = ok;
                                     out.top = top;
                                     out.current = current;
                                     out.currentRank = rank;
                                 });
                break;
        }
    }
    // Runs frames (in real time) until `out` has an answer or 15 s have passed, then a few more.
    void Await(const Outcome& out) {
        // The steady clock is not moved by changes of the system time. The limit lies well above
        // the five seconds or so after which get save gives up, so that time-out is seen as an
        // answer and not as a missing one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (out.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            h.RunFrames(1);
            // The server answers over real sockets, so real time has to pass; frames alone would
            // spin without giving it any.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The extra frames give a wrong second callback the chance to arrive and raise the count.
        h.RunFrames(3);
    }
    Outcome Run(Fn fn, const std::string& saveText = "{}") {
        Outcome out;
        Call(fn, out, saveText);
        Await(out);
        return out;
    }

    // Declared before the server, so it is built first and destroyed last. With real HTTP the
    // time-outs run in real time, unlike in the case that uses the scripted client.
    engine::Harness h{engine::HarnessOptions{.realHttp = true}};
    Maker server;
    tavro::FacebookService* service = nullptr;
};

TEST(WebFunctions, TheWriterEscapesOnlyQuotesBackslashesAndControlCharacters) {
    // The ordered type keeps the order of insertion, so "z" must come out before "a"; the plain
    // JSON type would sort the keys.
    nlohmann::ordered_json inner = nlohmann::ordered_json::object();
    // Besides the characters that must be escaped, the text holds a slash, the byte 0x7F and two
    // characters beyond ASCII, which have to pass unchanged.
    inner["z"] = std::string("q\" b\\ /\b\f\n\r\t\x01\x1f\x7f \xC3\xA9 \xE2\x82\xAC");
    inner["a"] = 1;
    // The byte 0xFF cannot occur in UTF-8. The library's writer throws on it by default; here it
    // has to come out as the replacement character, the bytes EF BF BD.
    inner["bad"] = std::string("\xFF");
    EXPECT_EQ(tavro::MakerWebClient::WriteJson(inner),
              "{\"z\":\"q\\\" b\\\\ /\\b\\f\\n\\r\\t\\u0001\\u001f\x7f \xC3\xA9 \xE2\x82\xAC\",\"a\":1,\"bad\":\"\xEF\xBF\xBD\"}");
    // The inner object is written as text and that text is then escaped as a string. The quote in
    // the value becomes \" in the inner text and \\\" in the envelope, while the slash stays as it
    // is in both.
    EXPECT_EQ(tavro::MakerWebClient::Envelope({{"k", "v\"/"}}), R"({"data":"{\"k\":\"v\\\"/\"}"})");
}

TEST(WebFunctions, TheFourEnvelopesReachTheServerExactly) {
    WebWorld w;
    w.LogIn();
    // The text is deliberately no JSON, so the save must carry it as an opaque string. Its line
    // break, quotes and backslash are each escaped twice on the way.
    const std::string saveText = "line1\n\"quoted\" back\\slash \xC3\xA9";
    Outcome save = w.Run(Fn::Save, saveText);
    EXPECT_TRUE(save.success);
    EXPECT_EQ(save.lastUpdate, 1'700'000'001);
    Outcome got = w.Run(Fn::GetSave);
    Outcome score = w.Run(Fn::SubmitScore);
    Outcome rank = w.Run(Fn::GetRank);
    EXPECT_TRUE(got.success && score.success && rank.success);

    // Checks what the four requests have in common and returns the body. A missing request gives
    // an empty text, so the comparison fails without reading an empty optional.
    auto body = [&](const char* path) {
        auto request = w.server.LastRequest(path);
        EXPECT_TRUE(request.has_value()) << path;
        if (!request) return std::string();
        EXPECT_EQ(request->method, "POST");
        EXPECT_EQ(request->path, std::string("/fbFunction/") + path);
        EXPECT_EQ(request->Header("Content-Type"), "application/json");
        return request->body;
    };
    // The text is compared and not a parsed object, so the order of the members and the exact
    // escaping count. The mail's quote shows as three backslashes and a quote, its single
    // backslash as four.
    EXPECT_EQ(body("fbSave_dev"),
              R"({"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"fbid\":\"1234567890\",)"
              R"(\"email\":\"q\\\"uote\\\\back@example.invalid\",\"data\":\"line1\\n\\\"quoted\\\" back\\\\slash )"
              "\xC3\xA9"
              R"(\"}"})");
    EXPECT_EQ(body("fbGetSave_dev"), R"({"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"fbid\":\"1234567890\"}"})");
    // The picture address is the graph link, the user's id and "/picture" joined together. The
    // leaderboard and the score travel as numbers, not as texts.
    EXPECT_EQ(body("fbSubmitScore_dev"),
              R"({"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"user_id\":\"1234567890\",)"
              R"(\"name\":\"Ann \\\"A\\\" Example\",\"profile_url\":\"https://graph.example.invalid/1234567890/picture\",)"
              R"(\"leaderboard_id\":3,\"score\":9000000000}"})");
    EXPECT_EQ(body("fbGetRank_dev"),
              R"({"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"user_id\":\"1234567890\",)"
              R"(\"leaderboard_id\":3,\"start_rank\":1,\"end_rank\":10,\"user_count\":5}"})");

    EXPECT_EQ(got.lastUpdate, 1'700'000'001);
    EXPECT_FALSE(got.table.has_value()) << "the save text is not a JSON object";
    const FBRankInfo me{"Ann \"A\" Example", 9'000'000'000, 1, "https://graph.example.invalid/1234567890/picture"};
    // One score has been submitted, so the same entry is expected in the top list and in the list
    // around the player.
    EXPECT_EQ(rank.top, FBRankList{me});
    EXPECT_EQ(rank.current, FBRankList{me});
    EXPECT_EQ(rank.currentRank, 1);
    EXPECT_TRUE(w.h.Log().Has(R"({"game_code":"kvx_dev","platform":"android","user_id":"1234567890","leaderboard_id":3,)"
                              R"("start_rank":1,"end_rank":10,"user_count":5})"))
        << "development mode logs the ranking request before sending";

    // A save text that is a JSON object comes back as the table.
    w.Run(Fn::Save, R"({"coins":5,"name":"x"})");
    Outcome table = w.Run(Fn::GetSave);
    ASSERT_TRUE(table.table.has_value());
    EXPECT_EQ(table.table->at("coins"), 5);
    EXPECT_EQ(table.table->size(), 2u);
}

TEST(WebFunctions, TheNameIsNullBeforeTheProfileAnsweredAndGetRankWorksLoggedOut) {
    WebWorld w;
    Outcome rank = w.Run(Fn::GetRank);
    EXPECT_TRUE(rank.success);
    // Get rank has no login gate, so the request goes out with the word "none" in place of an id.
    EXPECT_EQ(w.server.LastRequest("fbGetRank")->Inner()["user_id"], "none");
    EXPECT_EQ(rank.currentRank, 0);

    // The login still succeeds and only the profile request fails, which leaves an id without a
    // name.
    Sdk::Instance().Scripted().graphErrors["GET /me"] = "no profile";
    w.LogIn();
    w.Run(Fn::SubmitScore);
    const nlohmann::ordered_json inner = w.server.LastRequest("fbSubmitScore")->Inner();
    EXPECT_TRUE(inner["name"].is_null());
    EXPECT_EQ(inner["user_id"], "1234567890");
    std::vector<std::string> keys;
    for (const auto& [key, value] : inner.items()) keys.push_back(key);
    // A missing name is sent as null in its usual place and is not left out, so the order of the
    // keys stays the same.
    EXPECT_EQ(keys, (std::vector<std::string>{"game_code", "platform", "user_id", "name", "profile_url", "leaderboard_id", "score"}));
}

TEST(WebFunctions, ReleaseModeUsesTheVersionWordAndTheDevelopmentModeTheWordDev) {
    struct Case {
        // The first row has a version as well, which shows that development mode ignores it in
        // favour of its own word.
        bool dev;
        const char* version;
        const char* word;
        const char* gameCode;
    };
    for (const Case& c : {Case{true, "1_0_0", "dev", "kvx_dev"}, Case{false, "1_0_0", "1_0_0", "kvx"},
                          Case{false, "2_1_0", "2_1_0", "kvx"}}) {
        WebWorld w(c.dev);
        w.service->Version = c.version;
        // The world's constructor has already run Init once; it is repeated so that the changed
        // version is in place before the first request builds the addresses.
        w.service->Init("kvx", {});
        w.LogIn();
        for (Fn fn : {Fn::Save, Fn::GetSave, Fn::SubmitScore, Fn::GetRank}) w.Run(fn);
        for (const char* name : {"fbSave_", "fbGetSave_", "fbSubmitScore_", "fbGetRank_"}) {
            auto request = w.server.LastRequest(name);
            ASSERT_TRUE(request.has_value()) << name;
            EXPECT_EQ(request->path, std::string("/fbFunction/") + name + c.word);
            EXPECT_EQ(request->Inner()["game_code"], c.gameCode);
        }
        // The search text has plain quotes, so it matches the logged inner request and not the
        // escaped envelope.
        EXPECT_EQ(w.h.Log().Contains("\"leaderboard_id\":3"), c.dev) << "the bodies are logged in development mode only";
        EXPECT_EQ(w.h.Log().Contains("currentRank"), c.dev) << "so is the ranking answer, with other players in it";
    }
}

TEST(WebFunctions, TheLoginGateAnswersFailureAtOnceAndSendsNothing) {
    WebWorld w;
    // Get rank is left out because it also works without a login.
    for (Fn fn : {Fn::Save, Fn::GetSave, Fn::SubmitScore}) {
        Outcome out;
        w.Call(fn, out);
        // No frame has run since the call, so the answer must have come from inside it.
        EXPECT_EQ(out.calls, 1) << NameOf(fn);
        EXPECT_FALSE(out.success);
    }
    // The frames would let a request that was queued by mistake reach the server before the list
    // is checked.
    w.h.RunFrames(2);
    EXPECT_TRUE(w.server.Requests().empty());
}

TEST(WebFunctions, TheAnswerEdgeCases) {
    WebWorld w;
    w.LogIn();
    struct Case {
        Fn fn;
        const char* body;
        bool success;
        std::int64_t lastUpdate;
        bool table;
    };
    // The first two rows show that a save's time is read only if "data" has a "data" member
    // itself. A saved "[1,2]" is valid JSON but no object, so it succeeds without a table. Only
    // error codes above zero fail, so -4 passes. A time too large for 64 bits is clamped, and a
    // time given as text reads as 0.
    for (const Case& c : {
             Case{Fn::Save, R"({"data":{"last_update":77}})", true, 0, false},
             Case{Fn::Save, R"({"data":{"last_update":77,"data":1}})", true, 77, false},
             Case{Fn::GetSave, R"({"data":{"last_update":78,"data":"[1,2]"}})", true, 78, false},
             Case{Fn::GetSave, R"({"data":{"last_update":78,"data":"{\"a\":1}"}})", true, 78, true},
             Case{Fn::GetSave, R"({"error_code":0,"data":{"last_update":79,"data":""}})", true, 79, false},
             Case{Fn::GetSave, R"({"error_code":3,"data":{"last_update":79,"data":"{}"}})", false, 0, false},
             Case{Fn::GetSave, R"({"error_code":-4,"data":{}})", true, 0, false},
             Case{Fn::Save, R"({"data":{"last_update":99999999999999999999999,"data":1}})", true,
                  std::numeric_limits<std::int64_t>::max(), false},
             Case{Fn::Save, R"({"data":{"last_update":"12","data":1}})", true, 0, false},
         }) {
        SCOPED_TRACE(c.body);
        w.server.SetFault(EndpointOf(c.fn), {.body = c.body});
        Outcome out = w.Run(c.fn);
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(out.success, c.success);
        EXPECT_EQ(out.lastUpdate, c.lastUpdate);
        EXPECT_EQ(out.table.has_value(), c.table);
    }

    w.server.SetFault(Endpoint::GetRank,
                      {.body = R"({"data":{"currentRank":4294967296,"current":[{"name":"B","score":"7","rank":2.9},5]}})"});
    // The rank 4294967296 is 2 to the power of 32; cut to 32 bits it would be 0, so the largest
    // value shows that it is clamped. In the list, the score "7" is a text and reads as 0, the
    // rank 2.9 becomes 2, the missing picture is empty and the entry 5 is dropped.
    Outcome rank = w.Run(Fn::GetRank);
    EXPECT_TRUE(rank.success);
    EXPECT_FALSE(rank.top.has_value()) << "no \"top\": no list";
    EXPECT_EQ(rank.current, (FBRankList{{"B", 0, 2, ""}})) << "wrong types read as absent, entries not objects skipped";
    EXPECT_EQ(rank.currentRank, std::numeric_limits<std::int32_t>::max());
}

// Every failure answers once with the failure values; the log line is the one of the failure.
TEST(WebFunctions, EveryFailureAnswersOnceWithTheFailureValuesAndItsLogLine) {
    // The brackets are balanced, so this is well-formed JSON and its depth is the only thing wrong
    // with it.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    struct Case {
        const char* what;
        Maker::Fault fault;
        const char* saveLine;     // the line of save and get save ("" for none beyond the finished one)
        const char* getSaveLine;
        // True only where the code says failure or no answer came at all. An unreadable body, even
        // one with status 500, still counts as a finished submission.
        bool submitFails;
    };
    // The three rows with missing or unusable "data" expect no further line, because the answer
    // itself was readable. The text "1" counts as an error code just like a number.
    const std::vector<Case> cases = {
        {"not JSON", {.nonJson = true}, "Facebook service dict is null", "Facebook service dict is null", false},
        {"null", {.body = "null"}, "Facebook service dict is null", "Facebook service dict is null", false},
        {"a list", {.body = "[]"}, "Facebook service dict is null", "Facebook service dict is null", false},
        {"empty", {.body = ""}, "Facebook service dict is null", "Facebook service dict is null", false},
        {"invalid UTF-8", {.body = "{\"data\":\"\xFF\"}"}, "Facebook service dict is null", "Facebook service dict is null", false},
        {"no data", {.noData = true}, "", "", false},
        {"data null", {.data = nlohmann::json(nullptr)}, "", "", false},
        {"data a text", {.data = nlohmann::json("x")}, "", "", false},
        {"error code as text", {.errorCode = nlohmann::json("1")}, "Facebook service save error code:1",
         "Facebook service get save error code:1", true},
        {"error code 2", {.errorCode = nlohmann::json(2)}, "Facebook service save error code:2",
         "Facebook service get save error code:2", true},
        {"HTTP 500 with a page", {.http500 = true}, "Facebook service dict is null", "Facebook service dict is null", false},
        {"nested 100000 deep", {.body = deep}, "Facebook service dict is null", "Facebook service dict is null", false},
        {"closed without an answer", {.closeWithoutAnswer = true}, "Request Finished with Error! ",
         "Request Finished with Error! ", true},
    };
    WebWorld w;
    w.LogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Fn fn : {Fn::Save, Fn::GetSave, Fn::SubmitScore, Fn::GetRank}) {
            SCOPED_TRACE(NameOf(fn));
            // Faults stay until they are cleared, so without this the one set for the previous
            // function would remain beside the new one.
            w.server.ClearFaults();
            w.server.SetFault(EndpointOf(fn), c.fault);
            // Clearing the log ties a line found below to this request and not to an earlier one.
            w.h.Log().Clear();
            Outcome out = w.Run(fn);
            EXPECT_EQ(out.calls, 1);
            if (fn == Fn::SubmitScore) {
                // A finished submission fails only when its answer says so.
                EXPECT_EQ(out.success, !c.submitFails);
                continue;
            }
            EXPECT_FALSE(out.success);
            EXPECT_EQ(out.lastUpdate, 0);
            EXPECT_FALSE(out.table || out.top || out.current);
            EXPECT_EQ(out.currentRank, 0);
            // Get rank is checked against the line of get save, because both report an error code
            // with the same wording.
            const std::string line = fn == Fn::Save ? c.saveLine : c.getSaveLine;
            if (!line.empty()) {
                bool found = false;
                // Only the start is compared, since the transport's own error text follows the
                // fixed part.
                for (const std::string& text : w.h.Log().Texts()) found = found || text.rfind(line, 0) == 0;
                EXPECT_TRUE(found) << line;
            }
        }
    }
    w.server.ClearFaults();
    w.server.SetFault(Endpoint::SubmitScore, {.errorCode = nlohmann::json(2)});
    w.h.Log().Clear();
    EXPECT_FALSE(w.Run(Fn::SubmitScore).success);
    EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Error, "Facebook service submit score error code:2"));

    // A deep object parses and reads as an answer without "data".
    std::string deepObject;
    for (int i = 0; i < 100'000; ++i) deepObject += "{\"a\":";
    deepObject += "1" + std::string(100'000, '}');
    w.server.SetFault(Endpoint::Save, {.body = deepObject});
    Outcome deepAnswer = w.Run(Fn::Save);
    EXPECT_EQ(deepAnswer.calls, 1);
    EXPECT_FALSE(deepAnswer.success);
}

// `inner` inside `levels` lists.
std::string Nested(int levels, const std::string& inner = "") {
    // The string constructor takes an unsigned count, hence the casts. The result is valid JSON
    // when `inner` is empty or a value itself.
    return std::string(static_cast<std::size_t>(levels), '[') + inner + std::string(static_cast<std::size_t>(levels), ']');
}

void ExpectBoundedLines(const engine::LogCapture& log) {
    // The failure message is cut to 200 characters, or a line that is too long would flood the
    // test output as well.
    for (const std::string& text : log.Texts()) EXPECT_LT(text.size(), 1000u) << text.substr(0, 200);
}

// Answers nested 100,000 deep where a value is written out or copied (the failure code, the members of
// "data", the saved table) are refused before they are parsed: one warning, and the failure values.
TEST(WebFunctions, AnswersNestedTooDeepAreRefusedWithOneBoundedLine) {
    constexpr int kDeep = 100'000;
    const std::string deep = Nested(kDeep);
    struct Case {
        const char* what;
        std::string body;
    };
    // The rows put the depth in different places. The last one has a good time and "data" member
    // beside the deep one, so a time of 0 proves that the whole answer is refused and not just the
    // deep member.
    const std::vector<Case> cases = {
        {"the whole answer", deep},
        {"the error code", R"({"error_code":)" + deep + "}"},
        {"a member of data", R"({"data":{"last_update":5,"data":1,"top":)" + deep + "}}"},
    };
    const std::string refusal = "JSON text refused: it nests lists and objects deeper than 64 levels (";
    WebWorld w;
    w.LogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Fn fn : {Fn::Save, Fn::GetSave, Fn::SubmitScore, Fn::GetRank}) {
            SCOPED_TRACE(NameOf(fn));
            w.server.ClearFaults();
            w.server.SetFault(EndpointOf(fn), {.body = c.body});
            w.h.Log().Clear();
            Outcome out = w.Run(fn);
            EXPECT_EQ(out.calls, 1);
            // Submit score takes any finished answer that does not say it failed.
            EXPECT_EQ(out.success, fn == Fn::SubmitScore);
            EXPECT_EQ(out.lastUpdate, 0);
            EXPECT_FALSE(out.table || out.top || out.current);
            // The line gives the size of the refused body and nothing of its content, which is
            // what keeps it short.
            EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Warning, refusal + std::to_string(c.body.size()) + " bytes)"));
            EXPECT_EQ(w.h.Log().Has(engine::LogLevel::Error, "Facebook service dict is null"), fn != Fn::SubmitScore);
            ExpectBoundedLines(w.h.Log());
        }
    }

    // A saved text nested too deep answers as a text that is no object: success without a table.
    std::string deepObject;
    // The quotes are escaped because this object is the content of a JSON string. The outer answer
    // is therefore shallow and passes the depth check; the depth appears only when the saved text
    // is read on its own.
    for (int i = 0; i < kDeep; ++i) deepObject += R"({\"a\":)";
    deepObject += "1" + std::string(kDeep, '}');
    w.server.ClearFaults();
    w.server.SetFault(Endpoint::GetSave, {.body = R"({"data":{"last_update":6,"data":")" + deepObject + "\"}}"});
    w.h.Log().Clear();
    Outcome saved = w.Run(Fn::GetSave);
    EXPECT_TRUE(saved.success);
    EXPECT_EQ(saved.lastUpdate, 6);
    EXPECT_FALSE(saved.table.has_value());
    // Exactly one warning: the outer answer caused none and the saved text caused one.
    EXPECT_EQ(w.h.Log().Texts(engine::LogLevel::Warning).size(), 1u);
    ExpectBoundedLines(w.h.Log());

    // 64 levels are taken, 65 are not.
    using tavro::answer::NestsDeeperThan;
    EXPECT_FALSE(NestsDeeperThan(Nested(64), 64));
    EXPECT_TRUE(NestsDeeperThan(Nested(65), 64));
    // The deepest real nesting is the object inside the list, two levels. The escaped quote in the
    // second string must not end it, or the braces after it would be counted.
    EXPECT_FALSE(NestsDeeperThan(R"(["[[[[", "\"{{{{", {"k]":"}}}"}])", 2)) << "brackets in strings do not count";
    // The outer object and "data" are two levels, so 62 lists make exactly 64 and the time is
    // read.
    w.server.SetFault(Endpoint::Save, {.body = R"({"data":{"last_update":7,"data":1,"x":)" + Nested(62) + "}}"});
    EXPECT_EQ(w.Run(Fn::Save).lastUpdate, 7);
    // One more list makes 65 levels, and the same answer is refused.
    w.server.SetFault(Endpoint::Save, {.body = R"({"data":{"last_update":7,"data":1,"x":)" + Nested(63) + "}}"});
    EXPECT_FALSE(w.Run(Fn::Save).success);
}

// Get rank logs its answer in development mode, as one escaped and bounded line whatever it holds; an
// answer beyond the cap of 1 MB is not read at all.
TEST(WebFunctions, GetRankLogsItsAnswerAsOneBoundedLineAndAnAnswerBeyondTheCapIsNotRead) {
    // The text imitates log lines and holds raw line breaks, an invalid UTF-8 byte and a terminal
    // control sequence. Written out unchanged it would look like several genuine entries.
    std::string forged;
    while (forged.size() < 50u * 1024 * 1024) forged += "\n[info] web probe: done\n[error] forged line \xFF\x1b[2J";
    WebWorld w;
    // The lines after the request's own (development mode logs it before sending).
    auto answerLines = [&] {
        // The list is a copy, so removing the request's line from it leaves the log itself
        // untouched.
        std::vector<std::string> lines = w.h.Log().Texts();
        std::erase_if(lines, [](const std::string& line) { return line.rfind(R"({"game_code")", 0) == 0; });
        return lines;
    };
    w.server.SetFault(Endpoint::GetRank, {.body = forged});
    w.h.Log().Clear();
    Outcome big = w.Run(Fn::GetRank);
    EXPECT_EQ(big.calls, 1);
    EXPECT_FALSE(big.success);
    // The limit is 1024 * 1024 = 1048576 bytes. The error line is the only one, so neither the
    // body nor a parse failure has been logged.
    EXPECT_EQ(answerLines(), std::vector<std::string>{"Request Finished with Error! the answer is longer than 1048576 bytes\n"});

    // Exactly at the limit the answer is still read, so it passes through logging and parsing.
    w.server.SetFault(Endpoint::GetRank, {.body = forged.substr(0, 1024 * 1024)});
    w.h.Log().Clear();
    EXPECT_FALSE(w.Run(Fn::GetRank).success);
    const std::vector<std::string> lines = answerLines();
    // The line of the answer, the refusal (each "\x1b[2J" opens a list) and the failure.
    ASSERT_EQ(lines.size(), 3u);
    // The first line break belongs to the log's own wording. From there on a break shows as a
    // backslash and an n, the invalid byte as the replacement character and the escape byte as the
    // four characters \x1b.
    EXPECT_EQ(lines[0].rfind("Request Finished Successfully!\n\\n[info] web probe: done\\n[error] forged line \xEF\xBF\xBD\\x1b[2J", 0), 0u)
        << lines[0].substr(0, 200);
    EXPECT_NE(lines[0].find("... (1048576 bytes)"), std::string::npos);
    // The size of the literal counts its closing zero, so it is 31 for 30 characters. The search
    // therefore starts just after the log's own line break at index 30.
    EXPECT_EQ(lines[0].find('\n', sizeof "Request Finished Successfully!"), std::string::npos) << "no raw line break";
    EXPECT_EQ(lines[1], "JSON text refused: it nests lists and objects deeper than 64 levels (1048576 bytes)");
    EXPECT_EQ(lines[2], "Facebook service dict is null");
    ExpectBoundedLines(w.h.Log());
}

TEST(WebFunctions, AClosedPortFailsEachFunctionOnceWithTheErrorLine) {
    WebWorld w;
    w.LogIn();
    // No address has been built yet: the first request builds it from this base.
    w.service->FBApiLink = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/fbFunction";
    for (Fn fn : {Fn::Save, Fn::GetSave, Fn::SubmitScore, Fn::GetRank}) {
        SCOPED_TRACE(NameOf(fn));
        w.h.Log().Clear();
        Outcome out = w.Run(fn);
        EXPECT_EQ(out.calls, 1);
        EXPECT_FALSE(out.success);
        bool found = false;
        for (const std::string& text : w.h.Log().Texts()) found = found || text.rfind("Request Finished with Error! ", 0) == 0;
        EXPECT_TRUE(found);
    }
}

TEST(WebFunctions, GetSaveTimesOutAtItsWholeRequestTimeOutAndLogsNothing) {
    WebWorld w;
    w.LogIn();
    // The delay is longer than get save's limit and shorter than the 15 seconds that Await allows,
    // so the function's own time-out has to end the wait.
    w.server.SetFault(Endpoint::GetSave, {.delaySeconds = 8});
    w.h.Log().Clear();
    const auto started = std::chrono::steady_clock::now();
    Outcome out = w.Run(Fn::GetSave);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.success);
    // The bounds leave room around five seconds: ending clearly earlier would mean another
    // failure, and ending later would mean that the limit did not apply.
    EXPECT_GE(seconds, 4.9);
    EXPECT_LT(seconds, 6.0);
    // Both the time-out line and the transport error line begin with "Request", so this rules out
    // either.
    for (const std::string& text : w.h.Log().Texts()) EXPECT_EQ(text.find("Request"), std::string::npos) << text;
}

TEST(WebFunctions, SubmitScoreAndGetRankLogTheTimeOut) {
    // On the virtual clock: the fake client answers later than the whole-request time-outs.
    Sdk::ResetForTests();
    engine::Harness h;
    auto& service = engine::GameObject::Create("FacebookService").AddComponent<tavro::FacebookService>();
    service.FBApiLink = "https://maker.example.invalid/fbFunction";
    service.Init("kvx", {});
    h.RunFrames(1);
    service.Login({});
    h.RunFrames(3);
    // Each scripted delay lies beyond the limit of its function, 15 seconds for submit score and
    // 20 for get rank, so the scripted success must not be what answers.
    h.Net()->ScriptStatus("https://maker.example.invalid/fbFunction/fbSubmitScore_dev", 200, "{}", 16 * 60);
    h.Net()->ScriptStatus("https://maker.example.invalid/fbFunction/fbGetRank_dev", 200, "{}", 21 * 60);
    std::vector<bool> answers;
    service.SubmitScore(1, 1, [&](bool ok) { answers.push_back(ok); });
    service.GetRank(1, 1, 2, 3, [&](bool ok, const auto&, const auto&, std::int32_t) { answers.push_back(ok); });
    h.RunSeconds(14.9);
    EXPECT_TRUE(answers.empty());
    // The clock now stands at 15.1 seconds, past the limit of submit score only. Five more seconds
    // bring it to 20.1, past that of get rank.
    h.RunSeconds(0.2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    h.RunSeconds(5);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(h.Log().Count("Request timeout! no answer within the request time-out\n"), 2u);
    // The requests are listed in the order they were sent, so the first is submit score and the
    // second get rank.
    EXPECT_EQ(h.Net()->Requests()[0].requestTimeout, 15);
    EXPECT_EQ(h.Net()->Requests()[0].connectTimeout, 15);
    EXPECT_EQ(h.Net()->Requests()[1].requestTimeout, 20);
    // This case uses no WebWorld, whose destructor would do the reset, so it cleans up the shared
    // SDK itself.
    Sdk::ResetForTests();
}

TEST(WebFunctions, AnAnswerAfterTheComponentWasDestroyedCallsNobody) {
    WebWorld w;
    w.LogIn();
    w.server.SetFault(Endpoint::GetRank, {.delaySeconds = 0.2});
    Outcome out;
    // Call is used and not Run, because Run would wait its full 15 seconds for an answer that must
    // not come.
    w.Call(Fn::GetRank, out);
    engine::GameObject::Destroy(&w.service->GetGameObject());
    w.h.RunFrames(1);
    // The 600 milliseconds are well beyond the server's delay of 200, so the answer has had time
    // to come back.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        w.h.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The request did reach the server. The missing callback is thus due to the dropped answer and
    // not to a request that was never sent.
    EXPECT_EQ(w.server.RequestCount("fbGetRank"), 1u);
    EXPECT_EQ(out.calls, 0);
}

TEST(WebFunctions, OnlyHttpsAddressesOrHttpToThisMachineAreUsed) {
    struct Case {
        const char* address;
        bool allowed;
    };
    // Scheme and host are compared without regard to case. The host must match as a whole, so
    // "127.0.0.1.example.com" does not pass for its beginning. An address with a user part is
    // refused even when the host after it is this machine, and so is one with an empty host.
    for (const Case& c : {Case{"https://maker.example.com/fbFunction/fbSave_dev", true},
                          Case{"HTTPS://maker.example.com", true},
                          Case{"http://127.0.0.1:8080/fbFunction", true},
                          Case{"http://localhost/x", true},
                          Case{"http://LocalHost:1/x", true},
                          Case{"http://[::1]:9000/x", true},
                          Case{"http://maker.example.com/fbFunction", false},
                          Case{"http://127.0.0.1.example.com/x", false},
                          Case{"http://localhost@example.com/x", false},
                          Case{"http://example.com@localhost/x", false},
                          Case{"ftp://localhost/x", false},
                          Case{"localhost:80/x", false},
                          Case{"http://:80/x", false},
                          Case{"", false}}) {
        // RefusalOf gives a reason only when it refuses, so an empty result means that the address
        // may be used.
        EXPECT_EQ(!tavro::MakerWebClient::RefusalOf(c.address).has_value(), c.allowed) << c.address;
    }

    // A refused address fails the request at once, once, with the error logged, and sends nothing.
    WebWorld w;
    // Save fails without a login as well, so the player is logged in first and the logged line
    // shows that the address was the cause.
    w.LogIn();
    auto& plain = engine::GameObject::Create("Plain").AddComponent<tavro::FacebookService>();
    plain.FBApiLink = "http://maker.example.com/fbFunction";
    plain.Init("kvx", {});
    std::vector<bool> answers;
    plain.FBSave("{}", [&](bool ok, std::int64_t) { answers.push_back(ok); });
    // No frame has run, so the refusal answered inside the call.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Error,
                              "web request refused: http://maker.example.com/fbFunction/fbSave_dev is not an https address"));
    auto& unset = engine::GameObject::Create("Unset").AddComponent<tavro::FacebookService>();
    unset.Init("kvx", {});
    // Get rank needs no login, so this request gets as far as the address check, which has a line
    // of its own for a link that was not set.
    unset.GetRank(1, 1, 1, 1, [&](bool ok, const auto&, const auto&, std::int32_t) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Error, "web request refused: no address is configured"));
    w.h.RunFrames(3);
    // Still two after three more frames: neither refused request answers a second time.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_TRUE(w.server.Requests().empty());
}

TEST(WebFunctions, ReadingAnswersNeverThrowsAndClampsToTheWidthAsked) {
    using namespace tavro::answer;
    const nlohmann::json values = nlohmann::json::parse(
        R"({"big":99999999999999999999,"neg":-99999999999999999999,"i64":9000000000,"f":-2.7,"t":"5","b":true,"n":null,
            "huge":1e300,"s":"text","o":{"k":1}})");
    struct Case {
        const char* key;
        std::optional<std::int32_t> i32;
        std::optional<std::int64_t> i64;
        std::optional<std::string> text;
    };
    constexpr auto max32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto max64 = std::numeric_limits<std::int64_t>::max();
    // Numbers are clamped to the width asked: 9000000000 fits into 64 bits but becomes the largest
    // value in 32. Fractions are cut towards zero, so -2.7 gives -2. Texts and booleans are not
    // turned into numbers, and numbers are not turned into text.
    for (const Case& c : {Case{"big", max32, max64, {}}, Case{"neg", std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int64_t>::min(), {}},
                          Case{"i64", max32, 9'000'000'000, {}}, Case{"f", -2, -2, {}}, Case{"t", {}, {}, "5"},
                          Case{"b", {}, {}, {}}, Case{"n", {}, {}, {}}, Case{"huge", max32, max64, {}},
                          Case{"s", {}, {}, "text"}, Case{"o", {}, {}, {}}, Case{"absent", {}, {}, {}}}) {
        SCOPED_TRACE(c.key);
        // The member's result goes straight into the reader, so the "absent" row also checks that
        // a reader copes with a missing member.
        EXPECT_EQ(Int32(Member(values, c.key)), c.i32);
        EXPECT_EQ(Int64(Member(values, c.key)), c.i64);
        EXPECT_EQ(Text(Member(values, c.key)), c.text);
    }
    EXPECT_EQ(Member(Member(values, "s"), "k"), nullptr) << "a member of a text";
    // "[1]" is valid JSON but no object. The last two bodies hold numbers too large for a double,
    // which the library reports as an error, so the whole text is refused.
    for (const char* body : {"", "nul", "\xFF", "[1]", "{\"a\":1", "1e99999", "{\"a\":1e400}"}) EXPECT_FALSE(ParseObject(body).has_value()) << body;

    struct CodeCase {
        const char* answer;
        std::optional<std::string> failure;
    };
    // An empty result means no failure. Only a code above zero fails: the text "7" reads as the
    // number 7, 2.5 is cut to 2, and "0" passes. A text that is no number counts as a failure and
    // is given back with its quotes.
    for (const CodeCase& c : {CodeCase{"{}", {}}, CodeCase{R"({"error_code":null})", {}}, CodeCase{R"({"error_code":0})", {}},
                              CodeCase{R"({"error_code":-1})", {}}, CodeCase{R"({"error_code":1})", "1"},
                              CodeCase{R"({"error_code":"7"})", "7"}, CodeCase{R"({"error_code":"0"})", {}},
                              CodeCase{R"({"error_code":"x"})", "\"x\""}, CodeCase{R"({"error_code":2.5})", "2"}}) {
        EXPECT_EQ(FailureCode(nlohmann::json::parse(c.answer)), c.failure) << c.answer;
    }
}

}  // namespace
