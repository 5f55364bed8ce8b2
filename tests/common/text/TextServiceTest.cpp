// The text service: the defaults that stand for "no application", the
// message-box caption, and questions asked at each use.
#include "common/text/TextService.h"
#include "common/text/TextIds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(TextServiceTest, WithoutAnApplicationThereAreNoTextsEnglishAndThePoint)
{
    // A default-constructed service has no source to ask, so it answers an empty text, English and
    // '.'.
    const zb::TextService texts;
    EXPECT_EQ("", texts.Text(IDS_ERROR));
    EXPECT_EQ("en", texts.Language());
    EXPECT_EQ('.', texts.DecimalSeparator());
}

TEST(TextServiceTest, CaptionsNameTheProgramAndTheKindAndFollowTheLanguage)
{
    const std::map<std::string, std::map<unsigned, std::string>> tables = {
        {"en", {{IDS_APP_NAME, "Zentrobalt"}, {IDS_ERROR, "Error"}, {IDS_WARNING, "Warning"}}},
        {"de", {{IDS_APP_NAME, "Zentrobalt"}, {IDS_ERROR, "Fehler"}, {IDS_WARNING, "Warnung"}}},
    };
    std::string language = "en";
    zb::TextService::Source source;
    // Each lambda reads language by reference, so changing it later changes what the service
    // answers.
    source.text = [&](unsigned id) { return tables.at(language).at(id); };
    source.language = [&] { return language; };
    source.decimalSeparator = [&] { return language == "de" ? ',' : '.'; };
    const zb::TextService texts(source);

    // A caption joins the IDS_APP_NAME text and the kind's text with ": ".
    EXPECT_EQ("Zentrobalt: Error", texts.Caption(IDS_ERROR));
    language = "de";
    // The service asks its source on every call, so this caption is already German.
    EXPECT_EQ("Zentrobalt: Warnung", texts.Caption(IDS_WARNING));
    EXPECT_EQ("de", texts.Language());
    EXPECT_EQ(',', texts.DecimalSeparator());
}

}  // namespace
