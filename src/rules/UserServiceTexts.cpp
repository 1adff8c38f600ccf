// Texts and language. Every lookup answers the English column, whatever the current language.
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

namespace {
// TextEN of a text row; "" for none.
template <class Row>
std::string TextOf(const std::shared_ptr<Row>& row) {
    return row ? row->TextEN : std::string();
}
}  // namespace

std::string UserService::GetOtherText(std::string_view otherTextType, int referenceId) {
    return TextOf(FirstRow(OtherTextList(), [&](const ::kvx::OtherText& row) {
        return row.OtherTextType == otherTextType && row.ReferenceId == referenceId;
    }));
}

std::string UserService::GetTutorialText(int tutorialId) {
    return TextOf(
        FirstRow(TutorialTextList(), [&](const ::kvx::TutorialText& row) { return row.TutorialId == tutorialId; }));
}

std::string UserService::GetNotificationText(std::string_view notificationTextType) {
    return TextOf(FirstRow(NotificationTextList(), [&](const ::kvx::NotificationText& row) {
        return row.NotificationTextType == notificationTextType;
    }));
}

void UserService::SetLanguage(std::string_view language) {
    if (CurrentLanguage != language) CurrentLanguage = language;
}

// The texts always come from the English column, so there is nothing to set up.
void UserService::InitLanguage() {}

}  // namespace kvx
