// The mail inbox client over real HTTP against the loopback mailbox, on a temporary SQLite file wired as
// the data layer's shared connection (with the unit of work, as the game wires it): the envelopes byte for
// byte, the fetch pause of 30 s, storing once per server id, the rewards in order, removals and what the
// server must say for them, a restart, an insert that fails halfway through an answer, and odd answers.
#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/TableDesc.h"
#include "engine/core/GameObject.h"
#include "online/MailService.h"
#include "support/GameState.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "support/maker/LoopbackMakerServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Maker = testing_support::LoopbackMakerServer;
using Endpoint = Maker::Endpoint;
using Json = nlohmann::json;
using tavro::MailInfo;
using tavro::MailList;
using Ext = tavro::IDataAccessObjectExtensionMethods;

// Builds a mail as the server sends it. The message is derived from the title, so "Welcome" gets
// the text "Welcome text", and a mail without rewards carries an empty list.
Json Mail(int id, const char* title, Json rewards = Json::array()) {
    return {{"mail_id", id},        {"title", title},           {"message", std::string(title) + " text"},
            {"mail_type", "gift"},  {"display_icon", "icon_gift"}, {"sender_info", "Quorvell team"},
            {"reward_detail", rewards}};
}

Json Reward(const char* type, std::int64_t value, const char* icon) { return {{"type", type}, {"value", value}, {"icon", icon}}; }

// Mail 7 with a coin reward, mail 9 with a gem, a token and a decoration reward.
void PutTwoMails(Maker& server) {
    server.PutMail(Mail(7, "Welcome", {Reward("coin", 500, "icon_coin")}));
    server.PutMail(
        Mail(9, "Sorry", {Reward("gem", 20, "icon_gem"), Reward("token", 3, "icon_token"), Reward("deco", 1, "icon_deco")}));
}

// The component on the real HTTP client, the loopback server and a progress file of its own.
struct MailWorld {
    // The order matters: the server must be running before Make asks it for its links, and the
    // connection must be wired before the component is used.
    explicit MailWorld(bool withUnitOfWork = true) : withUnitOfWork(withUnitOfWork) {
        server.Start();
        Open();
        Make();
    }
    // The static wiring is cleared first, while the connection and the unit of work are still
    // members of this object, so nothing of one test stays wired for the next.
    ~MailWorld() { Ext::ResetForTests(); }

    // The file opened and wired as the shared connection.
    void Open() {
        // The same path on every call. Restart therefore opens the file that the previous
        // connection wrote and finds its rows.
        connection = std::make_shared<tavro::SQLiteConnection>((dir.Path() / "user.gamedata").string());
        // A null unit of work selects the other way of storing, straight through the connection,
        // which is then also set on its own below.
        unitOfWork = withUnitOfWork ? std::make_shared<tavro::UnitOfWork>() : nullptr;
        Ext::Wire(unitOfWork, connection);
        if (!withUnitOfWork) Ext::SetConnection(connection);
    }
    void Make() {
        service = &engine::GameObject::Create("MailService").AddComponent<tavro::MailService>();
        service->GetMailApiLink = server.GetMailLink();
        service->RemoveMailApiLink = server.RemoveMailLink();
    }
    // The app starts again: the component and the connection go, new ones come.
    void Restart() {
        // The frame lets the destruction take effect before the wiring and the connection go.
        // Otherwise the old component could still be found, or still hold the old connection, when
        // the new ones are made.
        engine::GameObject::Destroy(&service->GetGameObject());
        h.RunFrames(1);
        Ext::ResetForTests();
        unitOfWork.reset();
        connection.reset();
        Open();
        Make();
    }
    // Init, and the frames of the load; answers what the callback said (none: not called).
    std::optional<bool> Init() {
        // The callback writes into this local list, so it has to run before the function returns.
        // The load answers one frame after Init; the second frame would reveal a repeated answer.
        std::vector<bool> answers;
        service->Init(connection, "1234567890", "kvx", [&](bool ok) { answers.push_back(ok); });
        h.RunFrames(2);
        EXPECT_LE(answers.size(), 1u);
        return answers.empty() ? std::nullopt : std::optional<bool>(answers.front());
    }
    // Runs frames (in real time) until `done` holds or 15 s have passed.
    void Await(const std::function<bool()>& done) {
        // Measured in real time, since the answer comes over a real socket. Running out of time is
        // not reported here: the caller's check of its call count fails instead.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            h.RunFrames(1);
            // The pause gives the server and the HTTP work time to run instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Two more frames after the condition holds, so that a wrong second callback is counted
        // before the caller compares its count with 1.
        h.RunFrames(2);
    }
    // Forced by default, so a test can fetch twice in a row without meeting the 30 s pause. The
    // list is copied out because the callback receives just a reference to it.
    MailList Fetch(bool force = true) {
        int calls = 0;
        MailList mails;
        service->GetMailList(
            [&](const MailList& list) {
                ++calls;
                mails = list;
            },
            force);
        Await([&] { return calls > 0; });
        EXPECT_EQ(calls, 1);
        return mails;
    }
    // Takes the local id, not the server's. A null result means that the mail was not removed, and
    // the count makes sure that a refusal is also answered exactly once.
    std::shared_ptr<MailInfo> Remove(std::int32_t mailId) {
        int calls = 0;
        std::shared_ptr<MailInfo> removed;
        service->RemoveMail(mailId, [&](std::shared_ptr<MailInfo> mail) {
            ++calls;
            removed = std::move(mail);
        });
        Await([&] { return calls > 0; });
        EXPECT_EQ(calls, 1);
        return removed;
    }
    // Counts what is in the table, independent of the service's list in memory. The tests compare
    // both, as one could change without the other.
    std::int64_t Rows() { return connection->ExecuteScalar("SELECT count(*) FROM user_server_mail"); }
    // A mail has two ids: the server's, and the key of the local table, which RemoveMail expects.
    // Answers 0 when no mail in memory has the server id.
    std::int32_t LocalIdOf(std::int32_t serverMailId) const {
        for (const auto& mail : service->Mails())
            if (mail->ServerMailId == serverMailId) return mail->MailId;
        return 0;
    }
    std::vector<std::int32_t> ServerIds() const {
        std::vector<std::int32_t> ids;
        for (const auto& mail : service->Mails()) ids.push_back(mail->ServerMailId);
        return ids;
    }

    // Members are destroyed in reverse order, so the connection, the server and the harness with
    // its components go before the temporary directory that holds the database file.
    bool withUnitOfWork;
    testing_support::GameState state;
    engine::TempDir dir;
    // Requests must really leave through the HTTP client, as the mailbox listens on a loopback
    // socket.
    engine::Harness h{engine::HarnessOptions{.realHttp = true}};
    Maker server;
    std::shared_ptr<tavro::SQLiteConnection> connection;
    std::shared_ptr<tavro::UnitOfWork> unitOfWork;
    tavro::MailService* service = nullptr;
};

TEST(Mail, TheEnvelopesReachTheServerExactlyAndTheMailsAreStoredWithTheirRewardsInOrder) {
    MailWorld w;
    PutTwoMails(w.server);
    ASSERT_EQ(w.Init(), true);
    EXPECT_EQ(w.service->PlatformName(), "android");
    const MailList mails = w.Fetch();

    auto request = w.server.LastRequest("/getMail/");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->path, "/getMail/dev/");
    EXPECT_EQ(request->Header("Content-Type"), "application/json");
    // The envelope is an object with the single field "data", whose value is JSON written as text,
    // hence the escaped quotes. The mail_id is 0 because nothing has been stored yet. Comparing
    // the raw text also fixes the order of the fields.
    const std::string getBody =
        R"({"data":"{\"game_code\":\"kvx\",\"user_id\":\"1234567890\",\"mail_id\":0,\"platform\":\"android\"}"})";
    EXPECT_EQ(request->body, getBody);
    EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Info, getBody)) << "the request's body is logged";

    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(w.service->HighestServerMailId(), 9);
    const MailInfo& sorry = *mails[1];
    EXPECT_EQ(sorry.ServerMailId, 9);
    EXPECT_EQ(sorry.Title, "Sorry");
    EXPECT_EQ(sorry.Message, "Sorry text");
    EXPECT_EQ(sorry.MailType, "gift");
    EXPECT_EQ(sorry.DisplayIcon, "icon_gift");
    EXPECT_EQ(sorry.SenderInfo, "Quorvell team");
    EXPECT_EQ(sorry.RewardList, (std::vector<tavro::MailRewardInfo>{
                                    {"gem", 20, "icon_gem"}, {"token", 3, "icon_token"}, {"deco", 1, "icon_deco"}}))
        << "in the order of reward_detail";
    EXPECT_EQ(mails[0]->RewardList, (std::vector<tavro::MailRewardInfo>{{"coin", 500, "icon_coin"}}));
    EXPECT_NE(mails[0]->MailId, mails[1]->MailId);
    EXPECT_EQ(w.Rows(), 2);
    std::string reward;
    // Reads the column directly to pin the stored form: the rewards are wrapped in an object under
    // reward_detail, not stored as a bare list. Both sides are parsed, so spacing and key order do
    // not matter.
    w.connection->Query("SELECT reward FROM user_server_mail WHERE server_mail_id = 9",
                        [&](const tavro::SQLiteStatement& row) { reward = row.ColumnText(0); });
    EXPECT_EQ(Json::parse(reward), Json::parse(R"({"reward_detail":[{"type":"gem","value":20,"icon":"icon_gem"},
                                                                   {"type":"token","value":3,"icon":"icon_token"},
                                                                   {"type":"deco","value":1,"icon":"icon_deco"}]})"));

    // The call takes the local id, and the request checked below must carry the server's id 7.
    // After the server's consent the mail has to be gone from the list, the table and the mailbox.
    const std::shared_ptr<MailInfo> removed = w.Remove(w.LocalIdOf(7));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->ServerMailId, 7);
    request = w.server.LastRequest("/removeMail/");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->path, "/removeMail/dev/");
    EXPECT_EQ(request->body, R"({"data":"{\"game_code\":\"kvx\",\"user_id\":\"1234567890\",\"mail_id\":7,\"platform\":\"android\"}"})");
    EXPECT_EQ(w.ServerIds(), std::vector<std::int32_t>{9});
    EXPECT_EQ(w.Rows(), 1);
    EXPECT_EQ(w.server.Mails().size(), 1u);
    EXPECT_EQ(w.service->HighestServerMailId(), 9) << "the highest id only grows";

    // The table is the service's own: the progress tables keep their 20.
    EXPECT_EQ(kvx::ProgressTables().size(), 20u);
    for (const tavro::TableDesc* table : kvx::ProgressTables()) EXPECT_NE(table->Name(), "user_server_mail");
    EXPECT_EQ(tavro::UserServerMail::Table().Name(), "user_server_mail");
    EXPECT_TRUE(tavro::UserServerMail::Table().Key().IsAutoIncrement());
}

TEST(Mail, ReleaseModeSendsToTheVersionWordWithThePlainGameCode) {
    MailWorld w;
    // With IsDev on, the path ends in "dev"; with it off, the version takes that place.
    w.service->IsDev = false;
    w.service->Version = "1_2_3";
    w.Init();
    w.Fetch();
    ASSERT_TRUE(w.server.LastRequest("/getMail/").has_value());
    EXPECT_EQ(w.server.LastRequest("/getMail/")->path, "/getMail/1_2_3/");
    EXPECT_EQ(w.server.LastRequest("/getMail/")->Inner()["game_code"], "kvx");
}

TEST(Mail, AFetchWithinThirtySecondsAnswersFromMemoryUnlessForcedAndAMailSentAgainIsStoredOnce) {
    MailWorld w;
    PutTwoMails(w.server);
    w.Init();
    // Even an unforced fetch asks the server here, because no fetch has gone before it.
    EXPECT_EQ(w.Fetch(false).size(), 2u);
    w.h.RunSeconds(10);
    // Adds up the list sizes rather than the calls, so 2 stands for one call with both mails. No
    // frame is run before the check, which proves that the answer comes inside the call.
    int calls = 0;
    w.service->GetMailList([&](const MailList& mails) { calls += static_cast<int>(mails.size()); }, false);
    EXPECT_EQ(calls, 2) << "answered at once, from memory";
    EXPECT_EQ(w.server.RequestCount("/getMail/"), 1u);

    // The server sends 9 again beside a new mail.
    w.server.SetFault(Endpoint::GetMail, {.data = Json::array({Mail(9, "Sorry"), Mail(12, "New")})});
    EXPECT_EQ(w.Fetch(true).size(), 3u);
    EXPECT_EQ(w.server.RequestCount("/getMail/"), 2u);
    EXPECT_EQ(w.server.LastRequest("/getMail/")->Inner()["mail_id"], 9);
    EXPECT_EQ(w.ServerIds(), (std::vector<std::int32_t>{7, 9, 12}));
    EXPECT_EQ(w.Rows(), 3);

    // The pause counts from the forced fetch above, so 31 s is just past it. The request then
    // carries 12, the highest id stored by that fetch.
    w.h.RunSeconds(31);
    w.Fetch(false);
    EXPECT_EQ(w.server.RequestCount("/getMail/"), 3u) << "30 s later a fetch asks again";
    EXPECT_EQ(w.server.LastRequest("/getMail/")->Inner()["mail_id"], 12);
}

TEST(Mail, AfterARestartInitReloadsOneFrameLaterAndTheNextFetchSendsTheHighestStoredId) {
    MailWorld w;
    PutTwoMails(w.server);
    w.Init();
    w.Fetch();
    w.Restart();
    // Calls the service directly instead of the helper, because the helper runs frames and would
    // hide that the list is still empty when Init returns.
    std::vector<bool> answers;
    w.service->Init(w.connection, "1234567890", "kvx", [&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(w.service->Mails().empty());
    w.h.RunFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(w.ServerIds(), (std::vector<std::int32_t>{7, 9}));
    // The rewards of mail 9 are rebuilt from the text in its row, as the component that received
    // them is gone.
    EXPECT_EQ(w.service->Mails()[1]->RewardList.size(), 3u);
    EXPECT_EQ(w.service->HighestServerMailId(), 9);
    EXPECT_EQ(w.Fetch().size(), 2u);
    EXPECT_EQ(w.server.LastRequest("/getMail/")->Inner()["mail_id"], 9);
    EXPECT_EQ(w.Rows(), 2) << "the stored mails are not stored again";
}

TEST(Mail, AMailIsRemovedOnlyWhenTheServerAnswersErrorCodeZero) {
    struct Case {
        const char* name;
        Maker::Fault fault;
        bool removed;
    };
    // Only the number 0 counts as consent. A missing code is not taken as 0, and the text "0" is
    // not converted.
    const std::vector<Case> cases = {
        {"error_code 0", {}, true},
        {"no error_code", {.noErrorCode = true}, false},
        {"error_code 2", {.errorCode = Json(2)}, false},
        {"error_code \"0\"", {.errorCode = Json("0")}, false},
        {"not JSON", {.nonJson = true}, false},
        {"HTTP 500", {.http500 = true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, since the one successful removal would otherwise change
        // what the later cases start from.
        MailWorld w;
        PutTwoMails(w.server);
        w.Init();
        w.Fetch();
        w.server.SetFault(Endpoint::RemoveMail, c.fault);
        const std::shared_ptr<MailInfo> removed = w.Remove(w.LocalIdOf(7));
        // On refusal the mail must stay in both places: list 7 and 9 with two rows. On success 9
        // is left with one row.
        EXPECT_EQ(removed != nullptr, c.removed);
        const std::vector<std::int32_t> left = c.removed ? std::vector<std::int32_t>{9} : std::vector<std::int32_t>{7, 9};
        EXPECT_EQ(w.ServerIds(), left);
        EXPECT_EQ(w.Rows(), c.removed ? 1 : 2);
    }
}

TEST(Mail, LocalRemovalsAnUnknownIdALocalOnlyMailAndADeleteThatFindsNoRow) {
    MailWorld w;
    PutTwoMails(w.server);
    w.Init();
    w.Fetch();
    // Written past the service, so it is not in the list in memory. The restart below makes the
    // service load it. Server id 0 marks a mail that the server does not know.
    w.connection->Execute(
        "INSERT INTO user_server_mail (server_mail_id, title, message, mail_type, display_icon, sender_info, reward) "
        "VALUES (0, 'Local', '', '', '', '', '')");
    w.Restart();
    ASSERT_EQ(w.Init(), true);
    // The local mail comes last although its server id is the lowest: the list follows the order
    // in which the rows were inserted.
    ASSERT_EQ(w.ServerIds(), (std::vector<std::int32_t>{7, 9, 0}));
    EXPECT_TRUE(w.service->Mails()[2]->RewardList.empty()) << "a reward text that is not JSON gives no reward";
    // Taken before the two removals, so that the comparison below shows whether either of them
    // sent a request.
    const std::size_t requests = w.server.Requests().size();

    EXPECT_EQ(w.Remove(999), nullptr);
    const std::shared_ptr<MailInfo> local = w.Remove(w.LocalIdOf(0));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->Title, "Local");
    EXPECT_EQ(w.server.Requests().size(), requests) << "neither asks the server";

    // The row has gone behind the client's back: the server removes it, the local delete finds nothing.
    const std::int32_t sorry = w.LocalIdOf(9);
    w.connection->Execute("DELETE FROM user_server_mail WHERE mail_id = ?", sorry);
    EXPECT_EQ(w.Remove(sorry), nullptr);
    EXPECT_EQ(w.ServerIds(), (std::vector<std::int32_t>{7, 9})) << "the record stays in the list";
    EXPECT_EQ(w.Remove(sorry), nullptr) << "and is no longer in the local table";
    // The first attempt reached the server and failed afterwards at the local delete. The second
    // one found no row and stopped before sending anything, so the count stays at 1.
    EXPECT_EQ(w.server.RequestCount("/removeMail/"), 1u);
}

// A trigger refuses the title "Broken": the third of four inserts fails.
constexpr const char* kRefuseBroken =
    "CREATE TRIGGER refuse_broken BEFORE INSERT ON user_server_mail WHEN NEW.title = 'Broken' "
    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";

// The order is what matters: 7 and 9 are inserted before the refused 10, and 11 would follow it. A
// test can thus tell undoing the first two from merely stopping.
void PutFourMailsWithABrokenThird(Maker& server) {
    PutTwoMails(server);
    server.PutMail(Mail(10, "Broken", {Reward("coin", 1, "icon_coin")}));
    server.PutMail(Mail(11, "Late"));
}

TEST(Mail, AFailedInsertLeavesNothingOfTheAnswerAndALaterFetchStoresItAll) {
    for (bool withUnitOfWork : {true, false}) {
        SCOPED_TRACE(withUnitOfWork ? "with the unit of work" : "straight to the connection");
        MailWorld w(withUnitOfWork);
        PutFourMailsWithABrokenThird(w.server);
        ASSERT_EQ(w.Init(), true);
        w.connection->Execute(kRefuseBroken);
        // Mails 7 and 9 were inserted before 10 was refused, so an empty table shows that they
        // were rolled back.
        EXPECT_TRUE(w.Fetch().empty());
        EXPECT_EQ(w.Rows(), 0);
        // The highest id must not move on a failed answer. Had it become 9, the next request would
        // ask for what follows 9, and mails 7 and 9 would be lost to this player.
        EXPECT_EQ(w.service->HighestServerMailId(), 0);
        EXPECT_FALSE(w.connection->IsInTransaction());
        // Without a unit of work there is nothing to count, so 0 stands in and the check passes.
        EXPECT_EQ(w.unitOfWork ? w.unitOfWork->MarkedCount() : 0u, 0u) << "no mail is left for the next commit";
        bool logged = false;
        // Compares just the start of the line, as the text after it depends on the database error.
        for (const std::string& line : w.h.Log().Texts(engine::LogLevel::Error))
            logged = logged || line.rfind("Mail service could not store the mails of the answer", 0) == 0;
        EXPECT_TRUE(logged);

        w.connection->Execute("DROP TRIGGER refuse_broken");
        EXPECT_EQ(w.Fetch().size(), 4u);
        // The request starts from 0 again, which is why the server can deliver all four.
        EXPECT_EQ(w.server.LastRequest("/getMail/")->Inner()["mail_id"], 0);
        EXPECT_EQ(w.ServerIds(), (std::vector<std::int32_t>{7, 9, 10, 11}));
        EXPECT_EQ(w.Rows(), 4);
        EXPECT_EQ(w.service->HighestServerMailId(), 11);
        EXPECT_EQ(w.unitOfWork ? w.unitOfWork->MarkedCount() : 0u, 0u);
    }
}

TEST(Mail, InsideATransactionOfAnotherOwnerStoringStopsAtTheFailureAndLeavesTheTransactionOpen) {
    MailWorld w(false);
    PutFourMailsWithABrokenThird(w.server);
    w.Init();
    w.connection->Execute(kRefuseBroken);
    // The transaction now belongs to the test, so the service may not roll it back. Mails 7 and 9
    // stay stored, 10 is refused, and 11 is not tried.
    w.connection->BeginTransaction();
    EXPECT_EQ(w.Fetch().size(), 2u);
    EXPECT_EQ(w.ServerIds(), (std::vector<std::int32_t>{7, 9}));
    EXPECT_TRUE(w.connection->IsInTransaction()) << "the owner ends it";
    w.connection->Commit();
    EXPECT_EQ(w.Rows(), 2);
    // Stopping at the failure keeps the highest id at 9, below both missing mails, so a later
    // fetch still asks for 10 and 11. Storing 11 would have moved it past 10.
    EXPECT_EQ(w.service->HighestServerMailId(), 9);
}

TEST(Mail, OddAnswersChangeNothingAndOddMailsAreSkipped) {
    struct Case {
        const char* name;
        Maker::Fault fault;
        const char* error;  // the error line, or "" for none
    };
    // Nested 100,000 deep where a value is written out or copied: refused before it is parsed.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    const std::string tooDeep = "JSON text refused: it nests lists and objects deeper than 64 levels";
    // The last column is the beginning of the one error line expected, and an empty text means
    // that the answer is passed over silently. The oversized title has 50 << 20 = 52,428,800
    // bytes, far beyond the cap of 4,194,304.
    const std::vector<Case> cases = {
        {"nested 100000 deep", {.body = deep}, "Mail service dict is null"},
        {"an error code nested 100000 deep", {.body = R"({"error_code":)" + deep + "}"}, "Mail service dict is null"},
        {"a mail nested 100000 deep", {.body = R"({"error_code":0,"data":[)" + deep + "]}"}, "Mail service dict is null"},
        {"a mail id nested 100000 deep", {.body = R"({"data":[{"mail_id":)" + deep + "}]}"}, "Mail service dict is null"},
        {"rewards nested 100000 deep", {.body = R"({"data":[{"mail_id":30,"reward_detail":)" + deep + "}]}"},
         "Mail service dict is null"},
        {"an answer beyond the cap of 4 MB",
         {.data = Json::array({{{"mail_id", 31}, {"title", std::string(50u << 20, 't')}}})},
         "Request Finished with Error! the answer is longer than 4194304 bytes"},
        {"a list", {.body = "[]"}, "Mail service dict is null"},
        {"null", {.body = "null"}, "Mail service dict is null"},
        {"not JSON", {.nonJson = true}, "Mail service dict is null"},
        {"HTTP 500", {.http500 = true}, "Mail service dict is null"},
        {"error_code 3", {.errorCode = Json(3)}, "Mail service get mail error code:3"},
        {"no data", {.noData = true}, ""},
        {"data a text", {.data = Json("mails")}, ""},
        {"data an object", {.data = Json{{"mail_id", 5}}}, ""},
        {"the connection closes", {.closeWithoutAnswer = true}, "Request Finished with Error! "},
    };
    // One world serves all cases, so a change made by one odd answer would also show in the cases
    // after it.
    MailWorld w;
    PutTwoMails(w.server);
    w.Init();
    w.Fetch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.server.SetFault(Endpoint::GetMail, c.fault);
        // Clears the lines of the previous case, because the checks below count the errors of this
        // fetch alone.
        w.h.Log().Clear();
        EXPECT_EQ(w.Fetch().size(), 2u);
        const std::vector<std::string> errors = w.h.Log().Texts(engine::LogLevel::Error);
        if (*c.error)
            EXPECT_TRUE(errors.size() == 1 && errors[0].rfind(c.error, 0) == 0) << (errors.empty() ? "" : errors[0]);
        else
            EXPECT_TRUE(errors.empty());
        // True for the deeply nested bodies alone: the other bodies are a few bytes long, and the
        // oversized answer is given through data, not body. The nesting message must appear
        // exactly in these cases.
        const bool refused = c.fault.body && c.fault.body->size() >= 200'000;
        EXPECT_EQ(w.h.Log().Contains(tooDeep), refused);
        // Holds for every level: an answer of many megabytes must not be copied into the log.
        for (const std::string& text : w.h.Log().Texts()) EXPECT_LT(text.size(), 1000u) << text.substr(0, 200);
    }
    EXPECT_EQ(w.service->HighestServerMailId(), 9);

    // Seven entries are skipped: the ids 0, "7", 2147483648 (one above the largest 32-bit value),
    // -3 and 12.0, the bare number 3, and the object without an id. Mails 20 and 2147483647 are
    // kept, the latter being the largest id allowed.
    const Json odd = Json::parse(R"([
        {"mail_id": 0, "title": "zero"}, {"mail_id": "7", "title": "text id"}, {"mail_id": 2147483648},
        {"mail_id": -3}, {"mail_id": 12.0}, 3, {"title": "no id"},
        {"mail_id": 20, "title": 5, "sender_info": null,
         "reward_detail": [1, {"type": "coin", "value": "7", "icon": 3}, {"type": "gem", "value": 2.5}, {"value": 4}]},
        {"mail_id": 2147483647, "message": "the highest", "reward_detail": {"type": "coin"}}])");
    w.server.SetFault(Endpoint::GetMail, {.data = odd});
    w.h.Log().Clear();
    w.Fetch();
    EXPECT_EQ(w.ServerIds(), (std::vector<std::int32_t>{7, 9, 20, 2147483647}));
    EXPECT_EQ(w.h.Log().Texts(engine::LogLevel::Warning).size(), 7u) << "one warning per skipped mail";
    EXPECT_TRUE(w.h.Log().Has(engine::LogLevel::Warning,
                              "Mail service skips a mail whose mail_id is not a whole number from 1 to 2147483647: \"7\""));
    // A kept mail may still have odd fields. A title or sender that is not text becomes empty. In
    // the rewards the bare 1 is dropped, the values "7" and 2.5 become 0, the icon 3 becomes
    // empty, and the entry without a type keeps its value 4.
    const MailInfo& twenty = *w.service->Mails()[2];
    EXPECT_EQ(twenty.Title, "");
    EXPECT_EQ(twenty.SenderInfo, "");
    EXPECT_EQ(twenty.RewardList, (std::vector<tavro::MailRewardInfo>{{"coin", 0, ""}, {"gem", 0, ""}, {"", 4, ""}}));
    EXPECT_TRUE(w.service->Mails()[3]->RewardList.empty()) << "reward_detail is not a list";
    EXPECT_EQ(w.service->HighestServerMailId(), 2147483647);
    EXPECT_EQ(w.Rows(), 4);
}

TEST(Mail, TextsLongerThanTheLongestKeptAreStoredCutWithAWarning) {
    MailWorld w;
    w.Init();
    // Each euro sign takes three bytes in UTF-8. The limit of 4096 is not a multiple of three:
    // 1365 signs fill 4095 bytes, and one more byte would split the next sign. So the message ends
    // at 4095.
    std::string euros;
    for (int i = 0; i < 2000; ++i) euros += "\xE2\x82\xAC";  // 6000 bytes
    // The title has 1 << 20 = 1,048,576 one-byte characters, so it can be cut at exactly 4096.
    w.server.PutMail({{"mail_id", 5}, {"title", std::string(1u << 20, 't')}, {"message", euros}, {"sender_info", "team"}});
    const MailList mails = w.Fetch();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]->Title, std::string(4096, 't'));
    EXPECT_EQ(mails[0]->Message, euros.substr(0, 4095)) << "not inside a character";
    EXPECT_EQ(mails[0]->SenderInfo, "team");
    EXPECT_EQ(w.h.Log().Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"Mail service cuts the title of mail 5 from 1048576 to 4096 bytes",
                                        "Mail service cuts the message of mail 5 from 6000 to 4095 bytes"}));
    // The cast makes SQLite count bytes; length() of a text would count characters. It also shows
    // that the cut text, not the full one, reached the table.
    EXPECT_EQ(w.connection->ExecuteScalar("SELECT length(CAST(title AS BLOB)) FROM user_server_mail"), 4096);
}

// One answer of 40,000 mails (and some of them twice): each stored once, in order, in one transaction.
// How long it takes is the benchmark's (BM_MailFetch).
TEST(Mail, FortyThousandMailsOfOneAnswerAreEachStoredOnce) {
    constexpr int kMails = 40'000;
    std::string body = R"({"error_code":0,"data":[)";
    // Every entry ends with a comma. The last one is overwritten with the closing bracket below,
    // which keeps the text valid JSON.
    auto add = [&](int id) { body += R"({"mail_id":)" + std::to_string(id) + R"(,"title":"Mail )" + std::to_string(id) + R"("},)"; };
    for (int id = 1; id <= kMails; ++id) add(id);
    // Repeats the ids 400, 800 and so on up to 40,000: 100 mails that occur twice within the same
    // answer.
    for (int id = 1; id <= 100; ++id) add(id * 400);
    body.back() = ']';
    body += "}";
    MailWorld w;
    PutTwoMails(w.server);
    w.Init();
    w.Fetch();  // mails 7 and 9, stored before
    w.server.SetFault(Endpoint::GetMail, {.body = body});
    const MailList mails = w.Fetch();
    // The answer has 40,100 entries. Of these, 100 repeat an earlier one, and 7 and 9 were stored
    // before, so 39,998 new mails join the two old ones.
    ASSERT_EQ(mails.size(), static_cast<std::size_t>(kMails));
    EXPECT_EQ(w.Rows(), kMails);
    EXPECT_EQ(w.service->HighestServerMailId(), kMails);
    // New mails are appended, not sorted in: 7 and 9 keep the first places, then come 1, 2, 3 and
    // so on without them. Mail 1 is therefore at index 2.
    std::vector<std::int32_t> expected = {7, 9};
    for (int id = 1; id <= kMails; ++id)
        if (id != 7 && id != 9) expected.push_back(id);
    EXPECT_EQ(w.ServerIds(), expected);
    EXPECT_EQ(mails[2]->Title, "Mail 1");
    EXPECT_EQ(mails.back()->Title, "Mail 40000");
    EXPECT_EQ(w.connection->ExecuteScalar("SELECT count(DISTINCT server_mail_id) FROM user_server_mail"), kMails);

    // Sent again after a restart: nothing new.
    w.Restart();
    w.Init();
    EXPECT_EQ(w.Fetch().size(), static_cast<std::size_t>(kMails));
    EXPECT_EQ(w.Rows(), kMails);
}

TEST(Mail, InitWithoutAConnectionAnswersFalseAndInstanceFindsOrMakesTheComponent) {
    testing_support::GameState state;
    engine::Harness h;
    tavro::MailService& made = tavro::MailService::Instance();
    EXPECT_EQ(made.GetGameObject().Name(), "MailService");
    EXPECT_EQ(&tavro::MailService::Instance(), &made);
    std::vector<bool> answers;
    // Without a connection there is nothing to load, so the refusal comes inside the call and not
    // a frame later. The frames run afterwards show that no second answer follows.
    made.Init(nullptr, "1", "kvx", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    h.RunFrames(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(made.Version, "1_0_0");
    EXPECT_TRUE(made.IsDev);
    EXPECT_TRUE(made.GetMailApiLink.empty() && made.RemoveMailApiLink.empty());

    // Unconfigured hosts: the request is refused, and the callback still answers once.
    int calls = 0;
    // Both links are still empty. The callback must run even though no request is sent, or a view
    // waiting for it would wait forever.
    made.GetMailList([&](const MailList&) { ++calls; }, true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Error, "web request refused: no address is configured"));

    // The made component has to be gone first, or Instance would have two to choose from. The new
    // one sits on an object called "Services", so it must be found by its type and not by the
    // object's name.
    engine::GameObject::Destroy(&made.GetGameObject());
    h.RunFrames(1);
    auto& placed = engine::GameObject::Create("Services").AddComponent<tavro::MailService>();
    EXPECT_EQ(&tavro::MailService::Instance(), &placed) << "one in the loaded scenes is found";
}

}  // namespace
