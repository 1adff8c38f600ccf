#pragma once
// The framework's mail inbox client: it fetches the player's new mails from the maker's mail web service,
// keeps them in the table "user_server_mail" of the database connection it is given (the data layer's
// shared one), so that they survive restarts, hands them out as display records with their rewards, and
// removes a mail on the server and locally. Nothing in the game uses it yet.
//
// Requests are the maker's envelope (game_code, user_id, mail_id, platform) over the web-request layer
// with its default time-outs, to "{GetMailApiLink}/{word}/" and "{RemoveMailApiLink}/{word}/", the word
// being "dev" in development mode and `Version` otherwise. A fetch closer than WAIT_NEXT_UPDATE_TIME of
// scaled engine time to the last one answers from memory unless forced.
//
// The server's text is read with care: an answer longer than `MaxAnswerBytes` is not read, a mail whose
// "mail_id" is not a whole number from 1 to 2^31 - 1 is skipped with a warning, texts that are absent or
// not texts read as empty, a text longer than kMaxTextBytes is cut there with a warning, reward elements
// that are not objects are skipped and a reward "value" that is not a whole number reads as 0. Rows are written and
// deleted through the data layer (bound parameters only). The mails of one answer are stored in one
// transaction: begun here when none is open, and then, on any failure, rolled back together with what
// the answer added to the list, the local table and the highest server id (an error is logged); when
// one was open already, storing stops at the failure and the transaction is left to its owner.
//
// Every callback is called once; an answer that arrives after this component has been destroyed calls
// nobody.

#include "data/rows/Rows.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/loop/Task.h"
#include "online/MakerWebClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tavro {

class SQLiteConnection;

// One stored mail (table "user_server_mail").
using UserServerMail = kvx::db::UserServerMail;

// The reward type codes a mail may carry.
struct MailRewardType {
    static constexpr std::string_view RewardCoin = "coin";
    static constexpr std::string_view RewardGem = "gem";
    static constexpr std::string_view RewardGemNoAds = "gem_no_ads";
    static constexpr std::string_view RewardLearning = "learning";
    static constexpr std::string_view RewardDecoration = "deco";
    static constexpr std::string_view RewardPlayerCustom = "ps";
    static constexpr std::string_view RewardToken = "token";
    static constexpr std::string_view RewardTrader = "trader";
    static constexpr std::string_view RewardJailTrader = "jail_trader";
};

struct MailRewardInfo {
    std::string RewardType;
    std::int64_t RewardValue = 0;
    std::string RewardIcon;
    bool operator==(const MailRewardInfo&) const = default;
};

// A mail as it is shown.
struct MailInfo {
    std::int32_t MailId = 0;
    std::int32_t ServerMailId = 0;
    std::string Title;
    std::string Message;
    std::string MailType;
    std::string DisplayIcon;
    std::string SenderInfo;
    std::vector<MailRewardInfo> RewardList;
};

using MailList = std::vector<std::shared_ptr<MailInfo>>;
using MailListCallback = std::function<void(const MailList& mails)>;
// The removed mail, or null for none.
using RemoveMailCallback = std::function<void(std::shared_ptr<MailInfo> removed)>;

class IMailService {
public:
    virtual ~IMailService() = default;
    // Keeps the user id, game code and connection; without a connection answers false at once.
    // Otherwise makes the table when it is missing and, one frame later, loads the stored mails and
    // answers true (false when the database fails).
    virtual void Init(std::shared_ptr<SQLiteConnection> connection, const std::string& userId,
                      const std::string& gameCode, std::function<void(bool)> callback) = 0;
    // Answers the mail list: from memory when the last fetch is recent and `force` is not set, else
    // after asking the server for the mails above the highest server id known.
    virtual void GetMailList(MailListCallback callback, bool force) = 0;
    // Removes the mail of that local id: a mail known only here at once, any other once the server has
    // removed it. Answers the removed mail, or null.
    virtual void RemoveMail(std::int32_t mailId, RemoveMailCallback callback) = 0;
};

class MailService : public engine::Behaviour, public IMailService {
    QV_COMPONENT(MailService)

public:
    static constexpr std::string_view Develop = "dev";
    // Seconds of scaled engine time a fetch answers from memory after the last one.
    static constexpr double WAIT_NEXT_UPDATE_TIME = 30.0;
    static constexpr std::string_view kPlatformName = "android";
    // The name of the object Instance makes when no scene has the component.
    static constexpr std::string_view kObjectName = "MailService";
    static constexpr WebRequestTimeouts kTimeouts = MakerWebClient::kDefaultTimeouts;
    // The longest stored text of a mail (title, message, type, icon, sender), in bytes.
    static constexpr std::size_t kMaxTextBytes = 4096;

    // Settings of the scene object.
    std::string Version = "1_0_0";
    bool IsDev = true;
    // The hosts of the mail web service, one per operation (empty: every request is refused).
    std::string GetMailApiLink;
    std::string RemoveMailApiLink;
    // The longest answer read; a longer one fails the request.
    std::int64_t MaxAnswerBytes = std::int64_t{4} << 20;

    // The one kept, else the first found in the loaded scenes, else one on a new object (kObjectName).
    // Needs a running engine platform.
    static MailService& Instance();

    void Init(std::shared_ptr<SQLiteConnection> connection, const std::string& userId, const std::string& gameCode,
              std::function<void(bool)> callback) override;
    void GetMailList(MailListCallback callback, bool force) override;
    void RemoveMail(std::int32_t mailId, RemoveMailCallback callback) override;
    // Replaces the connection.
    void SetSQLiteConnection(std::shared_ptr<SQLiteConnection> connection) { connection_ = std::move(connection); }

    // The mails in the order they were added.
    const MailList& Mails() const { return mailList_; }
    // The highest server mail id known (it only grows).
    std::int32_t HighestServerMailId() const { return highestServerMailId_; }
    // "android" from Init on, empty before.
    const std::string& PlatformName() const { return platform_; }

private:
    engine::Task LoadStoredMails(std::function<void(bool)> callback);
    bool CreateTable();
    bool ReadStoredMails();
    // Adds the display record of `row` unless the list has one with its local id.
    void AddToMailList(const UserServerMail& row);
    // Keeps `row` in the local table, or takes the row of that local id out of it (with its server id
    // among those stored).
    void KeepLocal(const std::shared_ptr<UserServerMail>& row);
    void ForgetLocal(std::int32_t mailId);
    // Stores the new mails of a fetch's answer.
    void DecodeMails(const std::string& body);
    void StoreMails(const nlohmann::json& mails);
    // Takes the mail out of the local table and the database, then out of the list; null when it was not
    // in the table or the delete changed no row (the record then stays in the list).
    std::shared_ptr<MailInfo> RemoveLocalMail(std::int32_t mailId);
    bool StoresServerMail(std::int32_t serverMailId) const;
    // The request's inner object: "game_code", "user_id", "mail_id", "platform".
    nlohmann::ordered_json Inner(std::int32_t mailId) const;
    void Post(WebFunctionAddress& address, const std::string& link, const nlohmann::ordered_json& inner,
              std::function<void(const WebRequestResult&)> done);

    static inline engine::Ref<MailService> _instance;
    std::string userId_;
    std::string gameCode_;
    std::shared_ptr<SQLiteConnection> connection_;
    std::int32_t highestServerMailId_ = 0;
    std::string platform_;
    std::map<std::int32_t, std::shared_ptr<UserServerMail>> localTable_;
    // The server ids of the local table's rows, with how many rows carry each.
    std::unordered_map<std::int32_t, int> storedServerIds_;
    double lastFetchTime_ = 0;
    MailList mailList_;
    // The local ids of the mail list's records.
    std::unordered_set<std::int32_t> listedMailIds_;
    WebFunctionAddress getAddress_{"{0}/{1}/"};
    WebFunctionAddress removeAddress_{"{0}/{1}/"};
};

}  // namespace tavro
