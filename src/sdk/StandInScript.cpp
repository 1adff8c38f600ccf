#include "sdk/StandInScript.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <sstream>

namespace sdk {

namespace {

using Json = nlohmann::json;

// Thrown by Reader::Fail and caught in Parse, so a bad value deep inside a section ends the whole
// reading without each reader having to pass a failure back.
struct ScriptError {
    std::string message;
};

// Typed reading of one section, with the member's path in every message ("social.login").
class Reader {
public:
    // Keeps a reference to the caller's list, so the Reader must not outlive the script whose
    // Warnings it fills.
    explicit Reader(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // Does not return, which is why Choice can end in it without a return value and the other
    // readers can use the value right after their check.
    [[noreturn]] void Fail(const std::string& path, std::string_view expected) const {
        throw ScriptError{"\"" + path + "\" must be " + std::string(expected)};
    }
    // Checks the kind, then compares each member with the known keys. A stranger only adds a
    // warning, so a misspelt "latency_frame" in "store" gives: unknown key "store.latency_frame",
    // and the default latency stays.
    const Json& Object(const Json& value, const std::string& path, std::initializer_list<std::string_view> known) {
        if (!value.is_object()) Fail(path, "an object");
        for (const auto& [key, member] : value.items()) {
            bool isKnown = false;
            for (std::string_view k : known) isKnown = isKnown || key == k;
            if (!isKnown) warnings_.push_back("unknown key \"" + Join(path, key) + "\"");
        }
        return value;
    }
    bool Flag(const Json& value, const std::string& path) const {
        if (!value.is_boolean()) Fail(path, "true or false");
        return value.get<bool>();
    }
    std::string Text(const Json& value, const std::string& path) const {
        if (!value.is_string()) Fail(path, "a text");
        return value.get<std::string>();
    }
    // A text, or a whole number written as its decimal text (ids).
    std::string Id(const Json& value, const std::string& path) const {
        if (value.is_number_integer()) return value.dump();
        if (!value.is_string()) Fail(path, "an id (a text or a whole number)");
        return value.get<std::string>();
    }
    // The range is tested on 64 bits before the narrowing, so the cast to int cannot lose
    // anything. A fraction such as 1.0 is refused too, because JSON reads it as a float and not as
    // an integer.
    int Count(const Json& value, const std::string& path) const {
        if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 1'000'000)
            Fail(path, "a whole number from 0 to 1000000");
        return static_cast<int>(value.get<std::int64_t>());
    }
    // Returns the position of the matching word, which callers use as an index into a parallel
    // array. The expected text grows as words are passed over, so after a failure on "ok" and
    // "fail" it reads: one of "ok", "fail". A value that is not a string matches nothing and ends
    // in the same message.
    std::size_t Choice(const Json& value, const std::string& path, std::initializer_list<std::string_view> words) const {
        std::string expected = "one of";
        std::size_t index = 0;
        for (std::string_view word : words) {
            if (value.is_string() && value.get<std::string>() == word) return index;
            expected += (index++ ? ", \"" : " \"") + std::string(word) + "\"";
        }
        Fail(path, expected);
    }
    static std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

private:
    std::vector<std::string>& warnings_;
};

// Reads each member only when it is present, so an absent one keeps what SocialNetworkSdk::Script
// starts with.
void ReadSocial(const Json& section, StandInScript& script, Reader& reader) {
    SocialNetworkSdk::Script social;
    const std::string path = "social";
    reader.Object(section, path, {"init", "login", "latency_frames", "user", "friends", "app_id"});
    if (auto it = section.find("init"); it != section.end())
        social.initSucceeds = reader.Choice(*it, path + ".init", {"ok", "fail"}) == 0;
    if (auto it = section.find("login"); it != section.end()) {
        // The order must match the word list given to Choice below: "refuse" is word 1 and picks
        // outcomes[1], Refuse. A new outcome needs a place at the same index in both.
        constexpr SocialNetworkSdk::LoginOutcome outcomes[] = {SocialNetworkSdk::LoginOutcome::Accept,
                                                               SocialNetworkSdk::LoginOutcome::Refuse,
                                                               SocialNetworkSdk::LoginOutcome::Cancel};
        social.login = outcomes[reader.Choice(*it, path + ".login", {"accept", "refuse", "cancel"})];
    }
    if (auto it = section.find("latency_frames"); it != section.end())
        social.latencyFrames = reader.Count(*it, path + ".latency_frames");
    if (auto it = section.find("user"); it != section.end()) {
        const std::string userPath = path + ".user";
        reader.Object(*it, userPath, {"id", "name", "email", "picture", "token"});
        SocialNetworkSdk::User& user = social.user;
        // The four plain texts share one loop through pointers into social.user, which stays in
        // place until the move at the end. The id is read apart because it may also be a whole
        // number.
        const std::pair<const char*, std::string*> fields[] = {
            {"name", &user.Name}, {"email", &user.Email}, {"picture", &user.Picture}, {"token", &user.Token}};
        if (auto id = it->find("id"); id != it->end()) user.Id = reader.Id(*id, userPath + ".id");
        for (const auto& [key, target] : fields)
            if (auto member = it->find(key); member != it->end()) *target = reader.Text(*member, userPath + "." + key);
    }
    if (auto it = section.find("friends"); it != section.end()) {
        if (!it->is_array()) reader.Fail(path + ".friends", "a list of ids");
        // The given list replaces the default one instead of adding to it, so an empty list leaves
        // no friends.
        social.friends.clear();
        for (const Json& id : *it) social.friends.push_back(reader.Id(id, path + ".friends[]"));
    }
    if (auto it = section.find("app_id"); it != section.end()) social.appId = reader.Id(*it, path + ".app_id");
    script.Social = std::move(social);
}

void ReadStore(const Json& section, StandInScript& script, Reader& reader) {
    StorePurchaseSdk::Script store;
    const std::string path = "store";
    reader.Object(section, path, {"purchase", "latency_frames"});
    if (auto it = section.find("purchase"); it != section.end()) {
        // Parallel to the words passed to Choice: "cancelled" is word 2 and picks outcomes[2],
        // Cancelled.
        constexpr StorePurchaseSdk::Outcome outcomes[] = {StorePurchaseSdk::Outcome::Completed,
                                                          StorePurchaseSdk::Outcome::Failed,
                                                          StorePurchaseSdk::Outcome::Cancelled};
        store.outcome = outcomes[reader.Choice(*it, path + ".purchase", {"completed", "failed", "cancelled"})];
    }
    if (auto it = section.find("latency_frames"); it != section.end())
        store.latencyFrames = reader.Count(*it, path + ".latency_frames");
    script.Store = store;
}

void ReadAds(const Json& section, StandInScript& script, Reader& reader) {
    RewardedVideoSdk::Script ads;
    const std::string path = "ads";
    reader.Object(section, path, {"available", "shows", "latency_frames"});
    if (auto it = section.find("available"); it != section.end()) ads.available = reader.Flag(*it, path + ".available");
    if (auto it = section.find("shows"); it != section.end()) {
        constexpr std::string_view kListOfLists = "a list of event lists, such as [[\"rewarded\", \"closed\"]]";
        // At least one inner list is required, since the last one serves the later shows. An inner
        // list may be empty and then stands for a show without events.
        if (!it->is_array() || it->empty()) reader.Fail(path + ".shows", kListOfLists);
        ads.shows.clear();
        for (const Json& show : *it) {
            if (!show.is_array()) reader.Fail(path + ".shows", kListOfLists);
            // The reference stays valid while this show is filled, because ads.shows grows again
            // only in the next round.
            RewardedVideoSdk::Show& events = ads.shows.emplace_back();
            for (const Json& event : show) {
                // A member that is not a string becomes nullopt here, so it gets the same message
                // as an unknown event name.
                const auto named = event.is_string() ? RewardedVideoSdk::EventNamed(event.get<std::string>()) : std::nullopt;
                if (!named) reader.Fail(path + ".shows[][]", "one of \"rewarded\", \"ended\", \"closed\", \"show_failed\"");
                events.push_back(*named);
            }
        }
    }
    if (auto it = section.find("latency_frames"); it != section.end())
        ads.latencyFrames = reader.Count(*it, path + ".latency_frames");
    script.Ads = std::move(ads);
}

// The stand-ins a script can set, by their key.
struct Section {
    std::string_view key;
    void (*read)(const Json& section, StandInScript& script, Reader& reader);
};
constexpr Section kSections[] = {{"social", ReadSocial}, {"store", ReadStore}, {"ads", ReadAds}};

}  // namespace

std::optional<StandInScript> StandInScript::Parse(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // reports together with valid JSON of another kind, such as a list.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "the stand-in script is not a JSON object";
        return std::nullopt;
    }
    StandInScript script;
    Reader reader(script.Warnings);
    try {
        // nlohmann::json holds members sorted by key, so "ads" is read before "social" whatever
        // their order in the text; that also decides which of two errors is reported.
        for (const auto& [key, value] : root.items()) {
            const Section* section = nullptr;
            for (const Section& s : kSections)
                if (s.key == key) section = &s;
            if (section)
                section->read(value, script, reader);
            else
                script.Warnings.push_back("unknown key \"" + key + "\"");
        }
    } catch (const ScriptError& e) {
        // The half-filled script is dropped with its warnings; the caller gets only the first
        // error.
        error = "stand-in script: " + e.message;
        return std::nullopt;
    }
    return script;
}

std::optional<StandInScript> StandInScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("cannot read the stand-in script {}", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<StandInScript> script = Parse(text.str(), error);
    if (!script) {
        engine::Log::Error("{}: {}", file.string(), error);
        return std::nullopt;
    }
    for (const std::string& warning : script->Warnings) engine::Log::Warning("{}: {}", file.string(), warning);
    return script;
}

// A section that was absent leaves its agent's script as it is. A present one replaces the whole
// script, so members it left out go back to their defaults.
void StandInScript::Apply() const {
    if (Social) SocialNetworkSdk::Instance().Scripted() = *Social;
    if (Store) StorePurchaseSdk::Instance().Scripted() = *Store;
    if (Ads) RewardedVideoSdk::Instance().Scripted() = *Ads;
}

}  // namespace sdk
