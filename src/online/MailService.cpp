/*
 * Keeps the server's mails in a local SQLite table and mirrors them in memory for display. Init
 * makes the table and loads its rows; GetMailList then sends the highest server id known,
 * DecodeMails checks the answer and StoreMails writes the mails not yet held. RemoveMail asks the
 * server first, unless the mail exists only locally. The row table, the count of rows per server
 * id, the set of listed mails and the displayed list describe the same mails, so a change to one
 * has to be carried through to the others.
 */
#include "online/MailService.h"

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/UnitOfWork.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/Transaction.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Exceptions.h"
#include "online/MakerAnswer.h"
#include "online/ServiceInstance.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tavro {

QV_DEFINE_COMPONENT(MailService) {
    QV_FIELD(Version);
    QV_FIELD(IsDev);
    QV_FIELD(GetMailApiLink);
    QV_FIELD(RemoveMailApiLink);
    QV_FIELD(MaxAnswerBytes);
}

namespace {

using Json = nlohmann::json;

void LogFinished(const WebRequestResult& result) {
    engine::Log::Info(std::string(kRequestFinished) + engine::Log::Outside(result.Body));
}

void LogUnfinished(const WebRequestResult& result) {
    engine::Log::Error("Request Finished with Error! " + UnfinishedDetails(result));
}

// The server's id of `mail` when it is a whole number from 1 to 2^31 - 1 (0 would make a mail known only
// here, removed without telling the server).
std::optional<std::int32_t> ServerMailIdOf(const Json& mail) {
    // The JSON library holds a parsed non-negative integer as unsigned and a negative one as
    // signed, so each is compared in its own 64-bit type before it is narrowed. Without that,
    // 4294967297 would turn into 1 and pass. A value such as 5.0 is a floating-point number and
    // gives none, as does -3.
    const Json* id = answer::Member(mail, "mail_id");
    if (!id || !id->is_number_integer()) return std::nullopt;
    constexpr std::uint64_t kHighest = std::numeric_limits<std::int32_t>::max();
    if (id->is_number_unsigned()) {
        const auto value = id->get<std::uint64_t>();
        if (value < 1 || value > kHighest) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    const auto value = id->get<std::int64_t>();
    if (value < 1 || value > static_cast<std::int64_t>(kHighest)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A member that is missing, or that answer::Text gives no text for, reads as empty text, so an
// incomplete mail is still kept.
std::string TextOf(const Json& object, std::string_view key) {
    return answer::Text(answer::Member(object, key)).value_or("");
}

// The text `key` of the mail of that server id, as it is stored: cut to the longest kept, with a warning.
std::string StoredTextOf(const Json& mail, std::string_view key, std::int32_t serverMailId) {
    std::string text = TextOf(mail, key);
    if (text.size() > MailService::kMaxTextBytes) {
        // The limit counts bytes, so how many characters fit depends on the text; the warning
        // names the length CutLength chose.
        const std::size_t cut = engine::Log::CutLength(text, MailService::kMaxTextBytes);
        engine::Log::Warning("Mail service cuts the {} of mail {} from {} to {} bytes", key, serverMailId, text.size(), cut);
        text.resize(cut);
    }
    return text;
}

// A row inserted into a transaction that then rolled back is marked for insertion again by the unit of
// work, and a row whose insert failed stays marked: either would be written by the next commit of the
// rules. Such a mark is taken away.
void ForgetInsert(const RowRef& row) {
    // The cast gives null when there is no unit of work or it is of another type; there is then no
    // mark to take away here.
    auto unitOfWork = std::dynamic_pointer_cast<UnitOfWork>(IDataAccessObjectExtensionMethods::UnitOfWork());
    if (unitOfWork && unitOfWork->IsMarkedNew(row)) unitOfWork->MarkDeleted(row);
}

}  // namespace

MailService& MailService::Instance() { return KeptFoundOrMade(_instance, kObjectName, false); }

// --- Loading ---------------------------------------------------------------------------------------------

void MailService::Init(std::shared_ptr<SQLiteConnection> connection, const std::string& userId,
                       const std::string& gameCode, std::function<void(bool)> callback) {
    userId_ = userId;
    gameCode_ = gameCode;
    connection_ = std::move(connection);
    platform_ = std::string(kPlatformName);
    // The user, game code and platform are set before this check, so requests can still be posted
    // without a database; only loading and storing need the connection.
    if (!connection_) {
        if (callback) callback(false);
        return;
    }
    // An inactive object runs no task, so the callback would never be answered; it gets false here
    // instead.
    if (!GetGameObject().ActiveInHierarchy()) {
        engine::Log::Error("Mail service: its object is inactive, so the stored mails are not loaded");
        if (callback) callback(false);
        return;
    }
    StartTask(LoadStoredMails(std::move(callback)));
}

// The callback is a by-value parameter because it must survive the frame wait inside the
// coroutine. A table that cannot be made skips both the wait and the read, and the answer is
// false.
engine::Task MailService::LoadStoredMails(std::function<void(bool)> callback) {
    bool loaded = CreateTable();
    if (loaded) {
        co_await engine::WaitEndOfFrame();
        loaded = ReadStoredMails();
    }
    if (callback) callback(loaded);
}

bool MailService::CreateTable() {
    try {
        connection_->SchemaSync(UserServerMail::Table());
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("Mail service cannot make the table user_server_mail: {}", e.what());
        return false;
    }
}

bool MailService::ReadStoredMails() {
    // Checked again although Init did so: a frame wait lies between, and another Init may have
    // replaced the connection with none meanwhile.
    if (!connection_) {
        engine::Log::Error("Mail service has no database connection; the stored mails are not loaded");
        return false;
    }
    // The rows are read completely before any of them is kept, so a failed read leaves the mails
    // in memory as they were.
    std::vector<std::shared_ptr<UserServerMail>> rows;
    try {
        rows = connection_->Table<UserServerMail>();
    } catch (const std::exception& e) {
        engine::Log::Error("Mail service cannot read the table user_server_mail: {}", e.what());
        return false;
    }
    for (const auto& row : rows) {
        KeepLocal(row);
        AddToMailList(*row);
        // Stored mails set the starting point of the next fetch: rows with server ids 3, 9 and 5
        // make it send 9.
        highestServerMailId_ = std::max(highestServerMailId_, row->ServerMailId);
    }
    return true;
}

// Rows are counted per server id because several can share one, as local mails share 0. When the
// mail id is already held, the old row's count is lowered before the row is replaced: mail 4 going
// from server id 7 to 8 drops 7, if no other row has it, and counts 8 once more.
void MailService::KeepLocal(const std::shared_ptr<UserServerMail>& row) {
    auto [it, added] = localTable_.try_emplace(row->MailId, row);
    if (!added) {
        if (--storedServerIds_[it->second->ServerMailId] == 0) storedServerIds_.erase(it->second->ServerMailId);
        it->second = row;
    }
    ++storedServerIds_[row->ServerMailId];
}

void MailService::ForgetLocal(std::int32_t mailId) {
    auto it = localTable_.find(mailId);
    if (it == localTable_.end()) return;
    // The count is lowered while the row is still in the table, since its server id is read
    // through the iterator. An entry that reaches 0 is erased because StoresServerMail only asks
    // whether the key exists.
    if (--storedServerIds_[it->second->ServerMailId] == 0) storedServerIds_.erase(it->second->ServerMailId);
    localTable_.erase(it);
}

void MailService::AddToMailList(const UserServerMail& row) {
    // The insert reports false for a mail already listed, so loading the table a second time does
    // not show mails twice. The entry listed first stays as it is.
    if (!listedMailIds_.insert(row.MailId).second) return;
    auto mail = std::make_shared<MailInfo>();
    mail->MailId = row.MailId;
    mail->ServerMailId = row.ServerMailId;
    mail->Title = row.Title;
    mail->Message = row.Message;
    mail->MailType = row.MailType;
    mail->DisplayIcon = row.DisplayIcon;
    mail->SenderInfo = row.SenderInfo;
    // The reward column holds a JSON object whose reward_detail is the list. Text that does not
    // parse, or a member that is no list, leaves the mail listed without rewards instead of
    // dropping it.
    const std::optional<Json> reward = answer::ParseObject(row.Reward);
    if (const Json* details = answer::List(answer::Member(reward ? &*reward : nullptr, "reward_detail"))) {
        for (const Json& detail : *details) {
            if (!detail.is_object()) continue;
            const Json* value = answer::Member(detail, "value");
            // A value that is missing or not an integer counts as 0 while the reward itself stays:
            // type coin with the value 2.5 is listed as coin with amount 0.
            mail->RewardList.push_back({TextOf(detail, "type"),
                                        value && value->is_number_integer() ? answer::Int64(value).value_or(0) : 0,
                                        TextOf(detail, "icon")});
        }
    }
    mailList_.push_back(std::move(mail));
}

// --- Fetching --------------------------------------------------------------------------------------------

nlohmann::ordered_json MailService::Inner(std::int32_t mailId) const {
    nlohmann::ordered_json inner = nlohmann::ordered_json::object();
    inner["game_code"] = gameCode_;
    inner["user_id"] = userId_;
    inner["mail_id"] = mailId;
    inner["platform"] = platform_;
    return inner;
}

void MailService::Post(WebFunctionAddress& address, const std::string& link, const nlohmann::ordered_json& inner,
                       std::function<void(const WebRequestResult&)> done) {
    // IsDev takes precedence over whatever Version holds.
    const std::string word = IsDev ? std::string(Develop) : Version;
    // WhileAlive ties the answer to this component, which is why the callers' lambdas may capture
    // this.
    MakerWebClient(GetPlatform()).Post(address.Get(link, word), inner, kTimeouts, MaxAnswerBytes, WhileAlive(std::move(done)));
}

void MailService::GetMailList(MailListCallback callback, bool force) {
    const double now = GetPlatform().GetClock().Time();
    // A last time of 0 means nothing has been fetched yet, so the first call goes through. Later
    // calls inside the waiting time are answered at once from memory, unless forced.
    if (!force && lastFetchTime_ > 0 && now - lastFetchTime_ < WAIT_NEXT_UPDATE_TIME) {
        if (callback) callback(MailList(mailList_));
        return;
    }
    // Noted when the request is sent, not when it succeeds, so a failed fetch starts the waiting
    // time as well.
    lastFetchTime_ = now;
    const nlohmann::ordered_json inner = Inner(highestServerMailId_);
    engine::Log::Info(MakerWebClient::Envelope(inner));
    Post(getAddress_, GetMailApiLink, inner, [this, callback = std::move(callback)](const WebRequestResult& result) {
        if (result.State == WebRequestState::Finished) {
            LogFinished(result);
            DecodeMails(result.Body);
        } else {
            LogUnfinished(result);
        }
        // The callback gets the mails held now after every outcome. A failed fetch shows only in
        // the log, and the caller receives the list as it was.
        if (callback) callback(MailList(mailList_));
    });
}

// Each check returns before anything is stored, so an answer that is unreadable, reports a failure
// or has no mails leaves the held mails untouched.
void MailService::DecodeMails(const std::string& body) {
    const std::optional<Json> root = answer::ParseObject(body);
    if (!root) {
        engine::Log::Error("Mail service dict is null");
        return;
    }
    if (std::optional<std::string> code = answer::FailureCode(*root)) {
        engine::Log::Error("Mail service get mail error code:" + *code);
        return;
    }
    const Json* mails = answer::List(answer::Member(*root, "data"));
    if (!mails || mails->empty()) return;
    if (!connection_) {
        engine::Log::Error("Mail service has no database connection; the mails of the answer are not stored");
        return;
    }
    StoreMails(*mails);
}

bool MailService::StoresServerMail(std::int32_t serverMailId) const { return storedServerIds_.contains(serverMailId); }

void MailService::StoreMails(const Json& mails) {
    // A local owner declared before the transaction, so the connection outlives it even if
    // connection_ is replaced while the mails are stored.
    const std::shared_ptr<SQLiteConnection> connection = connection_;
    // SQLite does not nest plain transactions, so one that is already open is joined. Committing
    // or rolling back is then left to whoever opened it.
    const bool ownTransaction = !connection->IsInTransaction();
    const std::int32_t highestBefore = highestServerMailId_;
    std::vector<std::shared_ptr<UserServerMail>> added;
    // The mail being written, declared outside the try so that the handler can still reach a row
    // whose insert failed.
    std::shared_ptr<UserServerMail> storing;
    std::optional<Transaction> transaction;
    try {
        if (ownTransaction) transaction.emplace(*connection);
        for (const Json& mail : mails) {
            if (!mail.is_object()) {
                engine::Log::Warning("Mail service skips a mail that is not an object: " + engine::Log::Outside(mail.dump()));
                continue;
            }
            const std::optional<std::int32_t> serverMailId = ServerMailIdOf(mail);
            if (!serverMailId) {
                const Json* id = answer::Member(mail, "mail_id");
                engine::Log::Warning("Mail service skips a mail whose mail_id is not a whole number from 1 to 2147483647: " +
                                     engine::Log::Outside(id ? id->dump() : "(none)"));
                continue;
            }
            // KeepLocal registers each id as the loop goes, so this catches repeats within one
            // answer as well as mails held before: ids 12, 13, 12 store two mails.
            if (StoresServerMail(*serverMailId)) continue;
            storing = std::make_shared<UserServerMail>();
            storing->ServerMailId = *serverMailId;
            storing->Title = StoredTextOf(mail, "title", *serverMailId);
            storing->Message = StoredTextOf(mail, "message", *serverMailId);
            storing->MailType = StoredTextOf(mail, "mail_type", *serverMailId);
            storing->DisplayIcon = StoredTextOf(mail, "display_icon", *serverMailId);
            storing->SenderInfo = StoredTextOf(mail, "sender_info", *serverMailId);
            const Json* rewards = answer::Member(mail, "reward_detail");
            // Wrapped in an object under the name AddToMailList looks for; a missing list is
            // stored as null and read back as no rewards. The replace handler writes a substitute
            // for invalid UTF-8, where the default would throw and end the whole batch.
            storing->Reward = Json{{"reward_detail", rewards ? *rewards : Json(nullptr)}}.dump(
                -1, ' ', false, Json::error_handler_t::replace);
            IDataAccessObjectExtensionMethods::Create(storing);
            // A mail id of 0 after Create means no row was written. Throwing sends this case
            // through the same handler as a database error, before the mail enters the lists keyed
            // by that id.
            if (storing->MailId == 0) throw InvalidOperationException("the mail was not written: no database connection");
            KeepLocal(storing);
            AddToMailList(*storing);
            highestServerMailId_ = std::max(highestServerMailId_, *serverMailId);
            // Emptying storing marks this mail as finished, so a later failure handles it through
            // added and not as the one under way.
            added.push_back(std::exchange(storing, nullptr));
        }
        // A commit that throws lands in the handler below too, so mails already put in memory are
        // taken out again.
        if (transaction) transaction->Commit();
    } catch (const std::exception& e) {
        if (storing) ForgetInsert(storing);
        // Rolling back here would also undo the owner's own writes. The mails added so far stay in
        // memory, since their rows are still part of the open transaction.
        if (!ownTransaction) {
            engine::Log::Error("Mail service could not store a mail ({}); the rest of the answer is not stored and the "
                               "open transaction is left to its owner",
                               e.what());
            return;
        }
        // This has to come before the loop: the rollback is what marks the rows for insertion
        // again, and ForgetInsert can only take away a mark that is already there.
        transaction.reset();  // rolls back what is still open
        std::unordered_set<std::int32_t> undone;
        for (const auto& row : added) {
            ForgetInsert(row);
            ForgetLocal(row->MailId);
            listedMailIds_.erase(row->MailId);
            undone.insert(row->MailId);
        }
        std::erase_if(mailList_, [&](const std::shared_ptr<MailInfo>& m) { return undone.contains(m->MailId); });
        // Put back so that the next fetch covers the same mails: with 20 before and a failure at
        // mail 23, it sends 20 again, not 22.
        highestServerMailId_ = highestBefore;
        engine::Log::Error("Mail service could not store the mails of the answer ({}); none of them is kept", e.what());
    }
}

// --- Removing --------------------------------------------------------------------------------------------

void MailService::RemoveMail(std::int32_t mailId, RemoveMailCallback callback) {
    auto it = localTable_.find(mailId);
    if (it == localTable_.end()) {
        if (callback) callback(nullptr);
        return;
    }
    const std::int32_t serverMailId = it->second->ServerMailId;
    // Server id 0 marks a mail the server does not know, so it is removed and answered within this
    // call, with no request.
    if (serverMailId == 0) {
        std::shared_ptr<MailInfo> removed = RemoveLocalMail(mailId);
        if (callback) callback(std::move(removed));
        return;
    }
    Post(removeAddress_, RemoveMailApiLink, Inner(serverMailId),
         [this, mailId, callback = std::move(callback)](const WebRequestResult& result) {
             std::shared_ptr<MailInfo> removed;
             if (result.State == WebRequestState::Finished) {
                 LogFinished(result);
                 // Only an answer that says so removes the mail.
                 const std::optional<Json> root = answer::ParseObject(result.Body);
                 const Json* code = root ? answer::Member(*root, "error_code") : nullptr;
                 // A missing error_code, or one sent as the text "0", does not count as success:
                 // the mail stays and the callback gets null.
                 if (code && code->is_number_integer() && answer::Int64(code) == 0) removed = RemoveLocalMail(mailId);
             } else {
                 LogUnfinished(result);
             }
             if (callback) callback(std::move(removed));
         });
}

std::shared_ptr<MailInfo> MailService::RemoveLocalMail(std::int32_t mailId) {
    // Looked up again by id because the mail may have been removed while the server's answer was
    // under way; the result is then null.
    auto it = localTable_.find(mailId);
    if (it == localTable_.end()) return nullptr;
    // A separate owner for the row, because ForgetLocal erases the table entry that it points
    // into.
    const std::shared_ptr<UserServerMail> row = it->second;
    ForgetLocal(mailId);
    bool deleted = false;
    try {
        deleted = IDataAccessObjectExtensionMethods::Delete(row);
    } catch (const std::exception& e) {
        engine::Log::Error("Mail service could not delete mail {}: {}", mailId, e.what());
    }
    if (!deleted) return nullptr;
    auto found = std::find_if(mailList_.begin(), mailList_.end(),
                              [&](const std::shared_ptr<MailInfo>& mail) { return mail->MailId == mailId; });
    if (found == mailList_.end()) return nullptr;
    // Taken out before the erase, so the caller still receives the mail's texts and rewards after
    // it has left the list.
    std::shared_ptr<MailInfo> removed = *found;
    mailList_.erase(found);
    listedMailIds_.erase(mailId);
    return removed;
}

}  // namespace tavro
