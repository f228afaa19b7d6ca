#include "model/Text.h"

#include <gtest/gtest.h>

namespace selvo {
namespace {

TEST(OneLineTextTest, LineBreaksAndTabsBecomeSpacesAndNothingElseChanges) {
    const struct {
        const char16_t* typed;
        const char16_t* kept;
    } cases[] = {
        {u"Утро", u"Утро"},
        {u"Утро\nв лесу", u"Утро в лесу"},
        {u"Утро\r\nв лесу", u"Утро в лесу"}, // a pasted Windows line break is one break
        {u"Утро\rв лесу", u"Утро в лесу"},
        {u"Утро\n\nв лесу", u"Утро  в лесу"}, // two breaks, two spaces: nothing is squeezed
        {u"\tУтро\t", u" Утро "},
        {u"a\vb\fc", u"a b c"},
        {u"a\u0085b\u2028c\u2029d", u"a b c d"},
        {u"Утро ", u"Утро "}, // a space being typed stays
        {u"  ", u"  "},
        {u"", u""},
        {u"Ночь 🌙", u"Ночь 🌙"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(oneLineText(typed), QString::fromUtf16(c.kept)) << typed.toStdString();
    }
}

} // namespace
} // namespace selvo
