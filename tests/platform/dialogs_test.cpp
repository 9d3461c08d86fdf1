#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

#include "platform/dialogs_fake.h"
#include "platform/qt/dialogs_qt.h"

using namespace velan::platform;

TEST(FakeDialogs, AnswersFromTheQueueAndRecordsEverything) {
  FakeDialogs d;
  d.answerInput("123");
  d.answerMessage(MessageAnswer::Yes);
  d.answerQuestion(kAnswerYesAll);
  d.answerFile(std::string("/tmp/a.vfk"));

  EXPECT_EQ(d.input("Zadej  číslo listu vlastnictví", "Výběr podle LV"), "123");
  EXPECT_EQ(d.message("Chceš zrušit staré verze?", "Rušení starých verzí", MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(d.question("Import", "Přepsat?"), kAnswerYesAll);
  EXPECT_EQ(d.openFile("Otevřít", "vfk|*.vfk"), "/tmp/a.vfk");
  d.message("Není vybráno katastrální území.");

  ASSERT_EQ(d.shown().size(), 5u);
  EXPECT_EQ(d.shown()[0].kind, FakeDialogs::Kind::Input);
  EXPECT_EQ(d.shown()[0].title, "Výběr podle LV");
  EXPECT_EQ(d.shown()[0].text, "Zadej  číslo listu vlastnictví");
  EXPECT_EQ(d.shown()[3].filter, "vfk|*.vfk");
  // A message without a title of its own shows the program's title.
  EXPECT_EQ(d.shown()[4].title, "Informační systém VELAN-KN");
  EXPECT_EQ(d.messages().size(), 2u);
  EXPECT_EQ(d.pending(), 0u);
}

TEST(FakeDialogs, SafeDefaultsWhenNothingIsQueued) {
  FakeDialogs d;
  EXPECT_EQ(d.message("x"), MessageAnswer::Ok);
  EXPECT_EQ(d.message("x", "t", MessageButtons::OkCancel), MessageAnswer::Cancel);
  EXPECT_EQ(d.message("x", "t", MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(d.input("p", "t"), "");
  EXPECT_EQ(d.question("c", "q"), kAnswerNo);
  EXPECT_FALSE(d.openFile("t", "").has_value());
  EXPECT_FALSE(d.saveFile("t", "").has_value());
  EXPECT_FALSE(d.printerSetup());
}

TEST(FakeDialogs, AnswerOfTheWrongKindFailsLoudly) {
  FakeDialogs d;
  d.answerInput("abc");
  EXPECT_THROW(d.message("x"), std::logic_error);
}

TEST(FileFilter, ParsesPairsAndMatchesAnyCase) {
  const auto f = parseFileFilter("vfk|*.vfk|xls;txt|*.xls;*.txt");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[1].description, "xls;txt");
  EXPECT_EQ(f[1].patterns, "*.xls;*.txt");
  EXPECT_TRUE(matchesFilter("DATA.VFK", "*.vfk"));
  EXPECT_TRUE(matchesFilter("seznam.TxT", "*.xls;*.txt"));
  EXPECT_FALSE(matchesFilter("a.vfk.bak", "*.vfk"));
  EXPECT_TRUE(matchesFilter("Čáp.XLS", "*.xls"));
  EXPECT_TRUE(parseFileFilter("").empty());
}

TEST(FileFilter, QtFilterAddsUpperCasePatterns) {
  EXPECT_EQ(qtFileFilter("vfk|*.vfk"), QStringLiteral("vfk (*.vfk *.VFK)"));
  EXPECT_EQ(qtFileFilter("xls;txt|*.xls;*.txt|Soubory *.xlsx|*.xlsx"),
            QStringLiteral("xls;txt (*.xls *.XLS *.txt *.TXT);;Soubory *.xlsx (*.xlsx *.XLSX)"));
}
