// Texts and language: the three lookups answer the English text of the first matching row, or "".
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rulestest::RulesWorld;

// Two 'MapName' rows share reference 1 and two rows share 'Stolen', so a lookup that took the last
// match would be seen. 'MapName' 2 has an empty English text beside a French one, which shows that
// French does not fill the gap.
constexpr const char* kTexts = R"(
    INSERT INTO other_text (other_text_type, reference_id, text_en, text_fr) VALUES
      ('MapName', 1, 'Harbour', 'Port'), ('MapName', 1, 'Second', 'Deuxieme'), ('BossName', 1, 'Kraken', 'Kraken'),
      ('MapName', 2, '', 'Vide');
    INSERT INTO tutorial_text (tutorial_id, text_en, text_fr) VALUES (101, 'Welcome!', 'Bienvenue !');
    INSERT INTO notification_text (notification_text_type, text_en, text_fr) VALUES
      ('Stolen', 'Coins were stolen', 'Vol'), ('Stolen', 'Later', 'Plus tard');)";

TEST(Texts, LookupsAnswerTheFirstEnglishTextOrNothing) {
    RulesWorld w(kTexts);
    struct Case {
        std::string text, expected;
    };
    // The lookups run while this array is built. A row with an empty English text and a key
    // without a row both give "", so a caller cannot tell them apart.
    const Case cases[] = {
        {w.rules->GetOtherText("MapName", 1), "Harbour"},
        {w.rules->GetOtherText("BossName", 1), "Kraken"},
        {w.rules->GetOtherText("MapName", 2), ""},
        {w.rules->GetOtherText("MapName", 99), ""},
        {w.rules->GetOtherText("mapname", 1), ""},  // types compare exactly
        {w.rules->GetOtherText("PetName", 1), ""},
        {w.rules->GetTutorialText(101), "Welcome!"},
        {w.rules->GetTutorialText(102), ""},
        {w.rules->GetNotificationText("Stolen"), "Coins were stolen"},
        {w.rules->GetNotificationText("EnergyRefilled"), ""},
        {w.rules->GetNotificationText("stolen"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Texts, TheLanguageIsKeptButEveryTextStaysEnglish) {
    RulesWorld w(kTexts);
    EXPECT_EQ(w.rules->CurrentLanguage, "EN");
    w.rules->InitLanguage();
    EXPECT_EQ(w.rules->CurrentLanguage, "EN");
    // The seed has French texts for the three keys read below ('Port', 'Bienvenue !', 'Vol'), so a
    // lookup that followed the language would fail here.
    w.rules->SetLanguage("FR");
    EXPECT_EQ(w.rules->CurrentLanguage, "FR");
    EXPECT_EQ(w.rules->GetOtherText("MapName", 1), "Harbour");
    EXPECT_EQ(w.rules->GetTutorialText(101), "Welcome!");
    EXPECT_EQ(w.rules->GetNotificationText("Stolen"), "Coins were stolen");
}

}  // namespace
