/*
 * Keeps a running sum of what was moved for each balance and source, and tells listeners of each
 * move. Record takes the source that a living SourceGuard has put in recordAllAs_, adds to its sum
 * and then raises Moved. The free functions translate between currency types, balances and the
 * fields of the player record.
 */
#include "rules/CurrencyMoves.h"

#include "framework/Constants.h"
#include "framework/Numeric.h"

namespace kvx {

std::string_view BalanceName(Balance balance) {
    switch (balance) {
        case Balance::Coin: return "coin";
        case Balance::Gem: return "gem";
        case Balance::Energy: return "energy";
        case Balance::StackEnergy: return "stack energy";
        case Balance::Shield: return "shield";
        case Balance::MapPiece: return "map piece";
        case Balance::Star: return "star";
        case Balance::Food: return "food";
    }
    return "?";
}

std::optional<Balance> BalanceOfCurrency(std::string_view currencyType) {
    if (currencyType == CurrencyType::Coin) return Balance::Coin;
    if (currencyType == CurrencyType::Gem) return Balance::Gem;
    if (currencyType == CurrencyType::Food) return Balance::Food;
    if (currencyType == CurrencyType::Shield) return Balance::Shield;
    if (currencyType == CurrencyType::MapPiece) return Balance::MapPiece;
    return std::nullopt;
}

std::int64_t BalanceOf(const UserData& data, Balance balance) {
    switch (balance) {
        case Balance::Coin: return data.UserCoin();
        case Balance::Gem: return data.UserGem();
        case Balance::Energy: return data.UserEnergy();
        case Balance::StackEnergy: return data.StackEnergy();
        case Balance::Shield: return data.UserShield();
        case Balance::MapPiece: return data.UserMapPiece();
        case Balance::Star: return data.UserStar();
        case Balance::Food: return data.UserFood();
    }
    return 0;
}

void CurrencyMoves::Record(Balance balance, std::int64_t amount) {
    if (amount == 0) return;
    const std::string_view source = recordAllAs_ ? std::string_view(recordAllAs_->source) : MoveSource::Other;
    SourceSums& sums = sums_[static_cast<std::size_t>(balance)];
    auto it = sums.find(source);
    // Just a source's first move builds a string; later ones are found by the view alone.
    if (it == sums.end()) it = sums.emplace(std::string(source), 0).first;
    it->second = SaturatingAdd(it->second, amount);
    // The notice views the map's key, not the guard's string: the key outlives the guard, and map
    // entries do not move when others are added.
    Moved.Invoke(CurrencyMove{balance, it->first, amount, recordAllAs_ ? recordAllAs_->nodeId : 0});
}

void CurrencyMoves::Record(EnergyMove move) {
    // A part that is 0 is skipped: {-3, 0} changes the energy sum alone and raises one notice.
    Record(Balance::Energy, move.Energy);
    Record(Balance::StackEnergy, move.Stack);
}

void CurrencyMoves::AddVisit(std::string_view source, std::string text, std::int64_t coins) {
    visits_.push_back({std::string(source), std::move(text), coins});
}

CurrencyMoves::SourceGuard::SourceGuard(CurrencyMoves& moves, std::string_view source, int nodeId)
    : moves_(moves), owner_(!moves.recordAllAs_) {
    // An inner guard finds recordAllAs_ already set and leaves it alone, node id included.
    if (owner_) moves_.recordAllAs_ = NamedSource{std::string(source), nodeId};
}

CurrencyMoves::SourceGuard::~SourceGuard() {
    // Just the guard that set the source clears it, so an inner guard's end does not cut the outer
    // one short.
    if (owner_) moves_.recordAllAs_.reset();
}

std::int64_t CurrencyMoves::Of(Balance balance, std::string_view source) const {
    const SourceSums& sums = Sources(balance);
    auto it = sums.find(source);
    return it == sums.end() ? 0 : it->second;
}

}  // namespace kvx
