// Texts and language. Every lookup answers the English column, whatever the current language.
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

namespace {
// TextEN of the first row that `matches`; "" when none does.
template <class Row, class Matches>
std::string FirstText(const RecordList<Row>& rows, Matches matches) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return matches(*row); });
    return it == rows.end() ? std::string() : (*it)->TextEN;
}
}  // namespace

std::string UserService::GetOtherText(std::string_view otherTextType, int referenceId) {
    return FirstText(OtherTextList(), [&](const ::kvx::OtherText& row) {
        return row.OtherTextType == otherTextType && row.ReferenceId == referenceId;
    });
}

std::string UserService::GetTutorialText(int tutorialId) {
    return FirstText(TutorialTextList(), [&](const ::kvx::TutorialText& row) { return row.TutorialId == tutorialId; });
}

std::string UserService::GetNotificationText(std::string_view notificationTextType) {
    return FirstText(NotificationTextList(), [&](const ::kvx::NotificationText& row) {
        return row.NotificationTextType == notificationTextType;
    });
}

void UserService::SetLanguage(std::string_view language) {
    if (CurrentLanguage != language) CurrentLanguage = language;
}

// The texts always come from the English column, so there is nothing to set up.
void UserService::InitLanguage() {}

}  // namespace kvx
