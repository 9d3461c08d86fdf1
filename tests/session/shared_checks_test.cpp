/*
 * Tests the shared existence checks against a tiny table set. smallSet builds one parcel row and
 * leaves the other tables empty. Each test passes a fake dialog sink, then checks the returned
 * flag and the messages queued. Messages pile up on one FakeDialogs across calls, so each
 * assertion counts the running total.
 */
#include "session/shared_checks.h"

#include <gtest/gtest.h>

#include "platform/dialogs_fake.h"
#include "support/store_testing.h"

namespace velan::ui {
namespace {

using store::testing::makeTable;

store::TableSet smallSet() {
  store::TableSet s;
  // One KN land parcel 123/4 on LV 5.
  std::vector<std::string> par(28);
  par[0] = "1001";
  par[8] = "PKN";
  par[11] = "2";
  par[12] = "123";
  par[14] = "4";
  par[24] = "5";
  // Fields left unset stay empty strings; the BDP, OPSUB and VLA tables are empty, so every BDP
  // and owner lookup below fails.
  s.matTabPAR = makeTable({par});
  s.matTabBDP = store::Table::emptyTable();
  s.matTabOPSUB = store::Table::emptyTable();
  s.matTabVLA = store::Table::emptyTable();
  return s;
}

TEST(SharedChecks, ParcelAndBpejMessages) {
  platform::FakeDialogs d;
  const store::TableSet s = smallSet();
  EXPECT_TRUE(ExistujeParcela("123/4", s, d));
  EXPECT_TRUE(d.messages().empty());
  EXPECT_FALSE(ExistujeParcela("124", s, d));
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].text, "V daném KU neexistuje parcela tohoto parcelního čísla ");
  EXPECT_EQ(d.messages()[0].title, "Chyba výběru");
  store::Table sel;
  EXPECT_FALSE(ExistujeBDP(0, s, d, sel));
  EXPECT_EQ(d.messages().size(), 1u);  // code 0: no message
  // Codes 1, 2 and 50100 each add one message, taking the count from 1 to 4 in call order.
  EXPECT_FALSE(ExistujeBDP(1, s, d, sel));
  EXPECT_FALSE(ExistujeBDP(2, s, d, sel));
  EXPECT_FALSE(ExistujeBDP(50100, s, d, sel));
  ASSERT_EQ(d.messages().size(), 4u);
  EXPECT_EQ(d.messages()[1].text, "Parcely KN v tabulce BDP neexistují ");
  EXPECT_EQ(d.messages()[2].text, "Parcely ZE v tabulce BDP neexistují ");
  EXPECT_EQ(d.messages()[3].text, "Kód BPEJ v tabulce BDP neexistuje ");
}

TEST(SharedChecks, BirthNumberLosesItsSlash) {
  platform::FakeDialogs d;
  const store::TableSet s = smallSet();
  // The indexes are built from the same set and passed beside it.
  const store::LvIndexes ix = store::buildLvIndexes(s);
  store::Table owners, rows;
  std::string rc = "695112/1234";
  // rc goes by reference: the slash is stripped in place even though no owner is found.
  EXPECT_FALSE(ExistujeVlastnikRC(rc, s, ix, d, owners, rows));
  EXPECT_EQ(rc, "6951121234");
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].text, "Neexistuje vlastník s tímto rodným číslem");
  EXPECT_FALSE(ExistujeVlastnikJmeno("Novák", s, ix, d, owners, rows));
  EXPECT_EQ(d.messages()[1].text, "Neexistuje vlastník tohoto jména");
}

}  // namespace
}  // namespace velan::ui
