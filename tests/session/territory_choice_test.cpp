// The territory and version choice, driven as a user drives it: through the
// picker's and the version dialogs' widget-free state and the dialog fake.
#include "session/territory_choice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <fstream>
#include <new>
#include <stdexcept>

#include "session/session.h"
#include "session/shared_checks.h"
#include "session/territory_picker.h"
#include "session/version_dialogs.h"
#include "session/window_slots.h"
#include "platform/atomic.h"
#include "platform/beep.h"
#include "platform/dialogs_fake.h"
#include "platform/file_messages.h"
#include "platform/reading.h"
#include "platform/text.h"
#include "store/query_file.h"
#include "store/store_layout.h"
#include "support/beep_testing.h"
#include "support/other_user.h"
#include "support/store_testing.h"

namespace velan::ui {
namespace {

namespace fs = std::filesystem;
using store::Table;
using store::TerritoryState;

using velan::testing::BeepCounter;

// The dialogs of the choice, each answered by a script of user actions on
// the dialog's own state.
struct ScriptedChoice : TerritoryChoiceDialogs {
  TerritoryPicker& picker;
  fs::path data;
  platform::Dialogs& dialogs;
  std::function<void(TerritoryPicker&, TerritoryState&)> onPick;
  std::function<void(VersionPick&, TerritoryState&)> onDated;
  std::function<void(TwoVersionPick&, TerritoryState&)> onTwo;
  std::vector<std::string> datedItems;  // what the dated dialog listed

  ScriptedChoice(TerritoryPicker& p, fs::path d, platform::Dialogs& dl) : picker(p), data(std::move(d)), dialogs(dl) {}
  void pickTerritory(TerritoryState& st) override { onPick(picker, st); }
  bool chooseDatedVersion(TerritoryState& st) override {
    VersionPick pick;
    if (!pick.loadVersions(st, velan::platform::Location(data), dialogs)) return false;
    datedItems.clear();
    for (const auto& it : pick.items()) datedItems.push_back(it.text);
    onDated(pick, st);
    return true;
  }
  bool chooseTwoVersions(TerritoryState& st) override {
    TwoVersionPick pick;
    if (!pick.load(st, velan::platform::Location(data), dialogs)) return false;
    onTwo(pick, st);
    return true;
  }
};

int indexOf(const std::vector<PickItem>& items, const std::string& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].text == text) return static_cast<int>(i);
  return -1;
}

// Types a text into the name box, character by character.
void typeName(TerritoryPicker& p, const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = platform::utf8Next(text, pos);
    p.nameKeyPress(p.nazevKU, c);
    platform::utf8Append(p.nazevKU, c);
  }
}

class ChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Territories in the order of the territory table.
    const char* rows[3][4] = {{"500001", "789160", "1", "LHOTA U PŘÍBRAMĚ"},
                              {"500002", "600001", "2", "ADAMOV"},
                              {"500001", "600002", "3", "ZBRASLAV"}};
    matTabKU_.dimension(3, 3);
    for (int r = 0; r < 3; ++r)
      for (int f = 0; f < 4; ++f) matTabKU_.at(f, r + 1) = rows[r][f];
    obce_.dimension(4, 2);
    obce_.at(4, 1) = "500001";
    obce_.at(1, 1) = "3701";
    obce_.at(4, 2) = "500002";
    obce_.at(1, 2) = "3702";
    okresy_.dimension(4, 2);
    okresy_.at(4, 1) = "3701";
    okresy_.at(3, 1) = "Příbram";
    okresy_.at(4, 2) = "3702";
    okresy_.at(3, 2) = "Blansko";
    picker_.initKU(matTabKU_, matSeznamKU_);
    version(789160, "081201", "A0");
    version(789160, "090301", "A1");
    version(789160, "090715", "A2");
    version(600001, "090301", "B1");
  }
  void version(std::int64_t code, const std::string& id, const std::string& idBase) {
    using store::testing::makeTable;
    store::testing::writeVersion(data_, code, id,
                                 {{store::table_no::PAR, makeTable(27, {{idBase + "-1"}, {idBase + "-2"}})},
                                  {store::table_no::RIZENI, makeTable(3, {{idBase + "-R"}})}});
  }

  // The store's territory table as the import that added 610295 (with a
  // version of it) after the start-up wrote it.
  void addedAfterStartUp() {
    store::testing::writeCommonTable(
        data_, store::table_no::KATUZE,
        store::testing::makeTable({{"789160", "500001", "LHOTA U PŘÍBRAMĚ"},
                                   {"600001", "500002", "ADAMOV"},
                                   {"600002", "500001", "ZBRASLAV"},
                                   {"610295", "500002", "NOVÁ VES"}}));
    version(610295, "090715", "C1");
  }

  store::TerritoryContext ctx(ScriptedChoice& choice) {
    return store::TerritoryContext{st_,    s1_, s2_, matTabKU_, obce_, okresy_, {root_, root_}, dialogs_, choice,
                                   nullptr, nullptr};
  }

  // The session as the start-up leaves it over the store: its tables.
  void startedOver(Session& s) const {
    s.matTabKU = matTabKU_;
    s.matSeznamKU = matSeznamKU_;
    s.matOkresObec = obce_;
    s.matOkresy = okresy_;
    s.strCestaKoren = root_.string();
    s.vCestaProgramu = root_;
  }

  // Runs a command of the menu with the scripts.
  bool run(VersionMode mode, ScriptedChoice& choice) {
    const bool loaded = VyberKUVerze(ctx(choice), slots_, choice, mode);
    horizonty_ = st_.blnDveVerze;
    return loaded;
  }

  store::testing::TempFolder temp_;
  fs::path root_ = temp_.path();
  fs::path data_ = root_ / "data";
  TerritoryState st_;
  store::TableSet s1_, s2_;
  Table matTabKU_, obce_, okresy_, matSeznamKU_;
  TerritoryPicker picker_;
  WindowSlots slots_;
  platform::FakeDialogs dialogs_;
  bool horizonty_ = false;
};

// The three ways of picking a territory, each ending with "O.K.".
const std::vector<std::pair<std::string, std::function<void(TerritoryPicker&)>>> kPickWays = {
    {"by name",
     [](TerritoryPicker& p) {
       p.nazevKU.clear();
       typeName(p, "lh");
       p.nameKeyDown(TerritoryPicker::Key::Enter);
     }},
    {"by code",
     [](TerritoryPicker& p) {
       p.identKU = "789160";
       p.codeKeyDown(TerritoryPicker::Key::Enter);
     }},
    {"by ordinal",
     [](TerritoryPicker& p) {
       p.PorcisKU = "1";
       p.ordinalKeyDown(TerritoryPicker::Key::Tab);
     }},
};

TEST_F(ChoiceTest, PickInEachModeShowsTheStatusText) {
  for (const auto& [way, act] : kPickWays) {
    SCOPED_TRACE(way);
    ScriptedChoice choice(picker_, data_, dialogs_);
    choice.onPick = [&, act = act](TerritoryPicker& p, TerritoryState& st) {
      act(p);
      ASSERT_TRUE(p.ok(st));
    };
    choice.onDated = [](VersionPick& v, TerritoryState& st) {
      v.take(indexOf(v.items(), "01.03.09"));
      ASSERT_TRUE(v.ok(st));
    };
    choice.onTwo = [this](TwoVersionPick& v, TerritoryState& st) {
      v.takeLeft(indexOf(v.items(), "01.03.09"));
      v.takeRight(indexOf(v.items(), "15.07.09"));
      ASSERT_TRUE(v.ok(st, dialogs_));
    };

    ASSERT_TRUE(run(VersionMode::Newest, choice));
    EXPECT_EQ(st_.panel3, "KÚ: Lhota u Příbramě 15.07.09");
    EXPECT_EQ(st_.strVybrPoradiKU, "001");
    EXPECT_EQ(st_.strVybrKodKU, "789160");
    EXPECT_EQ(st_.strVybrKodObceKU, "500001");
    EXPECT_EQ(s1_.matTabPAR.at(0, 1), "A2-1");
    EXPECT_FALSE(horizonty_);

    ASSERT_TRUE(run(VersionMode::Dated, choice));
    EXPECT_EQ(choice.datedItems, (std::vector<std::string>{"01.12.08", "01.03.09", "15.07.09"}));
    EXPECT_EQ(st_.panel3, "KÚ: Lhota u Příbramě 01.03.09");
    EXPECT_EQ(s1_.matTabPAR.at(0, 1), "A1-1");

    ASSERT_TRUE(run(VersionMode::Two, choice));
    EXPECT_TRUE(horizonty_);
    EXPECT_EQ(st_.panel3, "KÚ: Lhota u Příbramě 01.03.09  15.07.09");
    EXPECT_EQ(st_.strVerze1, "090301");
    EXPECT_EQ(st_.strVerze2, "090715");
    EXPECT_EQ(s1_.matTabPAR.at(0, 1), "A1-1");
    EXPECT_EQ(s2_.matTabPAR.at(0, 1), "A2-1");
    EXPECT_EQ(obce_.at(3, 0), "Příbram");
    EXPECT_TRUE(dialogs_.messages().empty());
  }
}

TEST_F(ChoiceTest, CancellingLeavesNoTerritory) {
  ScriptedChoice choice(picker_, data_, dialogs_);
  choice.onPick = [](TerritoryPicker& p, TerritoryState& st) { p.storno(st); };
  EXPECT_FALSE(run(VersionMode::Newest, choice));
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  EXPECT_FALSE(st_.territoryChosen());

  // Cancelled version dialogs after a picked territory.
  choice.onPick = [](TerritoryPicker& p, TerritoryState& st) {
    p.identKU = "789160";
    p.codeKeyDown(TerritoryPicker::Key::Enter);
    ASSERT_TRUE(p.ok(st));
  };
  choice.onDated = [](VersionPick& v, TerritoryState& st) { v.storno(st); };
  EXPECT_FALSE(run(VersionMode::Dated, choice));
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  EXPECT_FALSE(st_.territoryChosen());
  choice.onTwo = [](TwoVersionPick& v, TerritoryState& st) { v.storno(st); };
  EXPECT_FALSE(run(VersionMode::Two, choice));
  EXPECT_TRUE(horizonty_);  // the mode stays, the menu stays enabled
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  EXPECT_FALSE(st_.territoryChosen());
}

TEST_F(ChoiceTest, StornoAfterAnEarlierChoiceRepeatsIt) {
  ScriptedChoice choice(picker_, data_, dialogs_);
  choice.onPick = [](TerritoryPicker& p, TerritoryState& st) {
    p.PorcisKU = "2";
    p.ordinalKeyDown(TerritoryPicker::Key::Enter);
    ASSERT_TRUE(p.ok(st));
  };
  ASSERT_TRUE(run(VersionMode::Newest, choice));
  EXPECT_EQ(st_.panel3, "KÚ: Adamov 01.03.09");
  choice.onPick = [](TerritoryPicker& p, TerritoryState& st) { p.storno(st); };
  ASSERT_TRUE(run(VersionMode::Newest, choice));
  EXPECT_EQ(st_.panel3, "KÚ: Adamov 01.03.09");
  EXPECT_EQ(s1_.matTabPAR.at(0, 1), "B1-1");
}

TEST_F(ChoiceTest, TerritoryWithoutFolderOrVersions) {
  ScriptedChoice choice(picker_, data_, dialogs_);
  choice.onPick = [](TerritoryPicker& p, TerritoryState& st) {
    p.identKU = "600002";
    p.codeKeyDown(TerritoryPicker::Key::Enter);
    ASSERT_TRUE(p.ok(st));
  };
  EXPECT_FALSE(run(VersionMode::Newest, choice));
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].text, "Katastrální území 600002 neexistuje.");
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  // The dated dialog reports the same and can only be left by "Storno".
  choice.onDated = [](VersionPick& v, TerritoryState& st) {
    EXPECT_TRUE(v.items().empty());
    EXPECT_FALSE(v.ok(st));
    v.storno(st);
  };
  EXPECT_FALSE(run(VersionMode::Dated, choice));
  EXPECT_EQ(dialogs_.messages().size(), 2u);
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
  // So does the two-version dialog.
  choice.onTwo = [](TwoVersionPick& v, TerritoryState& st) {
    EXPECT_TRUE(v.items().empty());
    v.storno(st);
  };
  EXPECT_FALSE(run(VersionMode::Two, choice));
  ASSERT_EQ(dialogs_.messages().size(), 3u);
  EXPECT_EQ(dialogs_.messages()[2].text, "Katastrální území 600002 neexistuje.");
  EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
}

// A territory of the list whose folder holds no version (a deletion took
// its last one), and one whose only version is damaged: chosen in the
// list, or typed by its code or ordinal without Enter, and in every
// version mode, its choice says that it has none, or what is wrong with
// the one it has, and what to do; no territory is chosen.
TEST_F(ChoiceTest, ATerritoryWithoutAWholeVersionIsSaidByItsChoice) {
  fs::create_directories(data_ / "600002");
  const fs::path damaged = store::queryFilePath(platform::Location(data_), 600001, "090301").path();
  fs::resize_file(damaged, 6);
  const struct {
    std::string code, ordinal, begins, ends;
  } territories[] = {
      {"600002", "3",
       "Katastrální území 600002 nemá v databázi žádnou verzi.\r\nChcete-li s ním pracovat, přidejte znovu jeho export "
       "(v nabídce „Databáze KN“ příkaz „Přidání (oprava) katastrálních území“).",
       ""},
      {"600001", "2", "Katastrální území 600001 nelze načíst (verze 01.03.09).\r\nSoubor " + damaged.string(),
       ".\r\nVerzi 01.03.09 opravíte tak, že ji zrušíte (v nabídce „Databáze KN“ příkaz „Rušení verzí podle data“, "
       "datum 01.03.09) a export katastrálního území 600001 k datu 01.03.09 přidáte znovu (příkaz „Přidání (oprava) "
       "katastrálních území“)."},
  };
  for (const auto& t : territories) {
    const std::vector<std::pair<std::string, std::function<void(TerritoryPicker&)>>> ways = {
        {"highlighted in the list",
         [&](TerritoryPicker& p) {
           for (std::size_t i = 0; i < p.items().size(); ++i)
             if (p.items()[i].code == t.code) p.listHighlight(static_cast<int>(i));
         }},
        {"its ordinal typed", [&](TerritoryPicker& p) { p.nazevKU.clear(), p.identKU.clear(), p.PorcisKU = t.ordinal; }},
        {"its code typed", [&](TerritoryPicker& p) { p.nazevKU.clear(), p.PorcisKU.clear(), p.identKU = t.code; }},
    };
    for (const auto& [way, act] : ways) {
      for (const VersionMode mode : {VersionMode::Newest, VersionMode::Dated, VersionMode::Two}) {
        SCOPED_TRACE(t.code + " " + way + " " + std::to_string(static_cast<int>(mode)));
        ScriptedChoice choice(picker_, data_, dialogs_);
        choice.onPick = [&, act = act](TerritoryPicker& p, TerritoryState& st) {
          act(p);
          EXPECT_TRUE(p.ok(st)) << p.message;
          EXPECT_EQ(st.strVybrKodKU, t.code);
        };
        // The version dialogs list nothing; "Storno" leaves them.
        choice.onDated = [](VersionPick& v, TerritoryState& st) {
          EXPECT_TRUE(v.items().empty());
          v.storno(st);
        };
        choice.onTwo = [](TwoVersionPick& v, TerritoryState& st) {
          EXPECT_TRUE(v.items().empty());
          v.storno(st);
        };
        dialogs_.clear();
        EXPECT_FALSE(run(mode, choice));
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        const std::string text = dialogs_.messages()[0].text;
        EXPECT_TRUE(text.starts_with(t.begins)) << text;
        EXPECT_TRUE(text.ends_with(t.ends.empty() ? t.begins : t.ends)) << text;
        EXPECT_EQ(st_.panel3, "Katastrální území: nevybráno");
        EXPECT_FALSE(st_.territoryChosen());
      }
    }
  }
}

TEST_F(ChoiceTest, ChoiceClosesResultWindowsAlsoWhenCancelled) {
  int closed = 0;
  slots_.setSingle("nknform", [&] { ++closed; });
  slots_.setSingle("bpejsum", [&] { ++closed; });
  const int slot = slots_.DejSlotFormulare(dialogs_);
  slots_.setWindow(slot, [&] { ++closed; });
  ScriptedChoice choice(picker_, data_, dialogs_);
  choice.onPick = [](TerritoryPicker& p, TerritoryState& st) { p.storno(st); };
  run(VersionMode::Newest, choice);
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(slots_.used(slot));
  EXPECT_TRUE(slots_.singleOpen("bpejsum"));
}

TEST_F(ChoiceTest, TerritoryBReplacesEveryRowOfTerritoryA) {
  ScriptedChoice choice(picker_, data_, dialogs_);
  std::string code = "789160";
  choice.onPick = [&](TerritoryPicker& p, TerritoryState& st) {
    p.identKU = code;
    p.codeKeyDown(TerritoryPicker::Key::Enter);
    ASSERT_TRUE(p.ok(st));
  };
  choice.onTwo = [this](TwoVersionPick& v, TerritoryState& st) {
    v.takeLeft(0);
    v.takeRight(static_cast<int>(v.items().size()) - 1);
    if (!v.ok(st, dialogs_)) v.storno(st);
  };
  ASSERT_TRUE(run(VersionMode::Two, choice));
  EXPECT_EQ(s1_.matTabRIZENI.at(0, 1), "A2-R");
  // B has one version only: the two-version choice is refused, then the
  // newest version is loaded in one-version mode.
  code = "600001";
  EXPECT_FALSE(run(VersionMode::Two, choice));
  ASSERT_TRUE(run(VersionMode::Newest, choice));
  for (const store::TableSet* s : {&s1_}) {
    for (int c = 1; c <= 14; ++c) {
      const Table& t = s->table(c);
      for (int r = 0; r <= t.lastRecord(); ++r)
        for (int f = 0; f <= t.lastField(); ++f) EXPECT_NE(t.at(f, r).rfind("A", 0), 0u) << c;
    }
    for (const auto& k : s->RIZENI.keys) EXPECT_NE(k.rfind("A", 0), 0u);
  }
  EXPECT_EQ(s1_.matTabRIZENI.at(0, 1), "B1-R");
}

// A command of another mode whose version cannot be loaded puts back the
// territory loaded before with the mode it was loaded in, so the status
// (which names its versions), the sets and "Časové horizonty" agree; without
// a territory before, the command's mode stays, as after "Storno".
TEST_F(ChoiceTest, AFailedLoadPutsTheTerritoryBackWithItsMode) {
  version(600001, "090715", "B2");
  // Adamov's newer version cut short by a byte: its index still agrees
  // with it (a version that is listed), its last block is not whole.
  const fs::path cut = store::queryFilePath(platform::Location(data_), 600001, "090715").path();
  fs::resize_file(cut, fs::file_size(cut) - 1);
  struct Case {
    const char* name;
    VersionMode before;  // Lhota loaded in this mode (Newest with `none`: nothing loaded)
    bool none;
    VersionMode failing;  // the command that fails on Adamov
    std::string panel3;
  };
  const Case cases[] = {
      {"two versions, then a dated one", VersionMode::Two, false, VersionMode::Dated,
       "KÚ: Lhota u Příbramě 01.03.09  15.07.09"},
      {"two versions, then the newest", VersionMode::Two, false, VersionMode::Newest,
       "KÚ: Lhota u Příbramě 01.03.09  15.07.09"},
      {"a dated version, then two", VersionMode::Dated, false, VersionMode::Two, "KÚ: Lhota u Příbramě 01.03.09"},
      {"the newest, then two", VersionMode::Newest, false, VersionMode::Two, "KÚ: Lhota u Příbramě 15.07.09"},
      {"nothing loaded, then two", VersionMode::Newest, true, VersionMode::Two, "Katastrální území: nevybráno"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    st_ = TerritoryState{};
    s1_ = {};
    s2_ = {};
    // Lhota with its dated version of 1 March, then Adamov with its newer
    // version, which is damaged.
    std::string code = "789160", dated = "01.03.09";
    ScriptedChoice choice(picker_, data_, dialogs_);
    choice.onPick = [&](TerritoryPicker& p, TerritoryState& st) {
      p.identKU = code;
      p.codeKeyDown(TerritoryPicker::Key::Enter);
      ASSERT_TRUE(p.ok(st));
    };
    choice.onDated = [&](VersionPick& v, TerritoryState& st) {
      v.take(indexOf(v.items(), dated));
      ASSERT_TRUE(v.ok(st));
    };
    choice.onTwo = [this](TwoVersionPick& v, TerritoryState& st) {
      v.takeLeft(indexOf(v.items(), "01.03.09"));
      v.takeRight(indexOf(v.items(), "15.07.09"));
      ASSERT_TRUE(v.ok(st, dialogs_));
    };
    if (!c.none) {
      ASSERT_TRUE(run(c.before, choice));
      ASSERT_EQ(st_.panel3, c.panel3);
    }
    const TerritoryState loaded = st_;
    const std::string set1 = s1_.matTabPAR.lastRecord() >= 1 ? s1_.matTabPAR.at(0, 1) : "";
    dialogs_.clear();
    code = "600001";
    dated = "15.07.09";
    // The newest version's choice opens Adamov at its newest version that
    // loads: it fails only where its older version is cut short too.
    const fs::path older = store::queryFilePath(platform::Location(data_), 600001, "090301").path();
    const std::string olderBytes = platform::readFile(platform::Location(older));
    if (c.failing == VersionMode::Newest) fs::resize_file(older, olderBytes.size() - 1);
    EXPECT_FALSE(run(c.failing, choice));
    platform::writeFileAtomic(platform::Location(older), olderBytes);
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text.rfind("Katastrální území 600001 nelze načíst (verze 15.07.09).", 0), 0u)
        << dialogs_.messages()[0].text;
    EXPECT_EQ(st_.panel3, c.panel3);
    const VersionMode mode = c.none ? c.failing : c.before;
    EXPECT_EQ(st_.blnPoslVerze, mode == VersionMode::Newest);
    EXPECT_EQ(st_.blnDveVerze, mode == VersionMode::Two);
    EXPECT_EQ(horizonty_, mode == VersionMode::Two);
    EXPECT_EQ(st_.strVerze1, loaded.strVerze1);
    EXPECT_EQ(st_.strVerze2, loaded.strVerze2);
    EXPECT_EQ(st_.currentTerritoryCode(), c.none ? "" : "789160");
    EXPECT_EQ(s1_.matTabPAR.lastRecord() >= 1 ? s1_.matTabPAR.at(0, 1) : "", set1);
  }
}

// A territory that cannot be read (another user's link in place of its
// folder or of a version file, another user's folder that the user may
// list but not enter, rwxr-----) is said in every version mode as a
// territory that cannot be loaded, with why; no version dialog is shown,
// and the territory loaded before stays with its mode, its sets and its
// status, as after a version that cannot be loaded.
TEST_F(ChoiceTest, ATerritoryThatCannotBeReadIsSaidAndPutsTheTerritoryBack) {
  version(600001, "090715", "B2");
  const fs::path adamov = data_ / "600001", aside = root_ / "aside";
  fs::create_directories(aside);
  const std::string rule =
      "\r\nProgram v databázi symbolické odkazy nenásleduje: databáze smí obsahovat jen obyčejné soubory a adresáře.";
  struct Case {
    const char* name;
    std::function<std::string()> damage;  // returns why the territory cannot be read
    std::function<void()> mend;
  };
  const fs::path older = adamov / "t090301600001.out";
  const Case cases[] = {
      {"another user's link in place of the folder",
       [&] {
         fs::rename(adamov, aside / "600001");
         velan::testing::putOtherUsersLink(aside / "600001", adamov);
         return "Adresář " + adamov.string() + " je symbolický odkaz uživatele nobody." + rule;
       },
       [&] {
         fs::remove(adamov);
         fs::rename(aside / "600001", adamov);
       }},
      {"a folder the user may list but not enter",
       [&] {
         velan::testing::giveToOtherUser(adamov);
         EXPECT_EQ(::chown(adamov.c_str(), velan::testing::kOtherUser, velan::testing::kGroupOfTwo), 0);
         EXPECT_EQ(::chmod(adamov.c_str(), 0740), 0);
         struct stat status {};
         EXPECT_EQ(::stat(adamov.c_str(), &status), 0);
         return "Adresář " + adamov.string() + " nelze přečíst: chybí právo vstupu do adresáře " + adamov.string() +
                " " + platform::ownerText(status) + ".";
       },
       [&] { EXPECT_EQ(::chmod(adamov.c_str(), 0755), 0); }},
      {"another user's link in place of a version file",
       [&] {
         fs::rename(older, aside / older.filename());
         fs::create_symlink(aside / older.filename(), older);
         velan::testing::giveToOtherUser(older);
         return "Soubor " + older.string() + " je symbolický odkaz uživatele nobody." + rule;
       },
       [&] {
         fs::remove(older);
         fs::rename(aside / older.filename(), older);
       }},
  };
  const std::pair<const char*, VersionMode> modes[] = {
      {"newest", VersionMode::Newest}, {"dated", VersionMode::Dated}, {"two", VersionMode::Two}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string why = c.damage();
    // Run by a member of the folder's group: what each command ended with.
    const std::string said = velan::testing::asUser(velan::testing::groupMember(4242, 022), [&] {
      std::string out;
      for (const auto& [mode, command] : modes) {
        st_ = TerritoryState{};
        s1_ = {};
        std::string code = "789160";
        bool shown = false;
        ScriptedChoice choice(picker_, data_, dialogs_);
        choice.onPick = [&](TerritoryPicker& p, TerritoryState& st) {
          p.identKU = code;
          p.codeKeyDown(TerritoryPicker::Key::Enter);
          (void)p.ok(st);
        };
        choice.onDated = [&](VersionPick& v, TerritoryState& st) {
          shown = true;
          v.storno(st);
        };
        choice.onTwo = [&](TwoVersionPick& v, TerritoryState& st) {
          shown = true;
          v.storno(st);
        };
        if (!run(VersionMode::Newest, choice)) return std::string("Lhota not loaded");
        dialogs_.clear();
        code = "600001";
        const bool loaded = run(command, choice);
        out += std::string(mode) + (loaded ? " loaded" : "") + (shown ? " shown" : "") + "|" + st_.panel3 + "|" +
               st_.currentTerritoryCode() + "|" + (st_.blnPoslVerze ? "newest" : "other") + "|" +
               s1_.matTabPAR.at(0, 1) + "|";
        for (const auto& m : dialogs_.messages()) out += m.text + "|";
        out += "\n";
      }
      return out;
    });
    std::string expected;
    for (const auto& [mode, command] : modes)
      expected += std::string(mode) + "|KÚ: Lhota u Příbramě 15.07.09|789160|newest|A2-1|Katastrální území 600001 " +
                  "nelze načíst.\r\n" + why + "|\n";
    EXPECT_EQ(said, expected);
    c.mend();
  }
}

// The switch of a window over all territories (a double-click on a
// territory code) in each version mode, from a territory loaded in that
// mode: the mode's dialog, the sets it loads, the mode kept; a cancelled
// dialog leaves no territory chosen and the sets as they were.
TEST_F(ChoiceTest, SwitchFromAWindowOverAllTerritoriesKeepsTheVersionMode) {
  version(600001, "090715", "B2");
  struct Case {
    VersionMode mode;
    bool cancel;
    std::vector<std::string> asked;  // the dialogs of the switch
    std::string panel3, set1, set2;
  };
  const Case cases[] = {
      {VersionMode::Newest, false, {}, "KÚ: Lhota u Příbramě 15.07.09", "A2-1", ""},
      {VersionMode::Dated, false, {"dated"}, "KÚ: Lhota u Příbramě 01.03.09", "A1-1", ""},
      {VersionMode::Two, false, {"two"}, "KÚ: Lhota u Příbramě 01.03.09  15.07.09", "A1-1", "A2-1"},
      {VersionMode::Dated, true, {"dated"}, "Katastrální území: nevybráno", "B1-1", ""},
      {VersionMode::Two, true, {"two"}, "Katastrální území: nevybráno", "B1-1", "B2-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 2 + c.cancel);
    Session s;
    startedOver(s);
    std::vector<std::string> asked, statuses;
    bool cancel = false;
    ScriptedChoice versions(picker_, data_, dialogs_);
    versions.onDated = [&](VersionPick& v, TerritoryState& st) {
      asked.push_back("dated");
      if (cancel) return v.storno(st);
      v.take(indexOf(v.items(), "01.03.09"));
      ASSERT_TRUE(v.ok(st));
    };
    versions.onTwo = [&](TwoVersionPick& v, TerritoryState& st) {
      asked.push_back("two");
      if (cancel) return v.storno(st);
      v.takeLeft(indexOf(v.items(), "01.03.09"));
      v.takeRight(indexOf(v.items(), "15.07.09"));
      ASSERT_TRUE(v.ok(st, dialogs_));
    };
    const auto status = [&](const std::string& text) { statuses.push_back(text); };
    // Adamov loaded in the mode, then the switch to Lhota.
    setVersionMode(s, c.mode);
    ASSERT_TRUE(makeTerritoryCurrent(s, 600001, dialogs_, versions, status));
    ASSERT_EQ(s.currentTerritoryCode(), "600001");
    asked.clear();
    statuses.clear();
    cancel = c.cancel;
    EXPECT_EQ(makeTerritoryCurrent(s, 789160, dialogs_, versions, status), !c.cancel);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s.panel3, c.panel3);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), "KÚ: Lhota u Příbramě");
    EXPECT_EQ(statuses.back(), c.panel3);
    EXPECT_EQ(s.sada1.matTabPAR.at(0, 1), c.set1);
    EXPECT_EQ(s.sada2.matTabPAR.lastRecord() >= 1 ? s.sada2.matTabPAR.at(0, 1) : "", c.set2);
    // The mode stays; the comparisons of "Časové horizonty" reach the two
    // versions.
    EXPECT_EQ(s.blnPoslVerze, c.mode == VersionMode::Newest);
    EXPECT_EQ(s.blnDveVerze, c.mode == VersionMode::Two);
    EXPECT_EQ(s.territoryChosen(), !c.cancel);
    EXPECT_EQ(s.currentTerritoryCode(), c.cancel ? "" : "789160");
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_EQ(twoVersionCheck(s, dialogs_), c.mode == VersionMode::Two && !c.cancel);
    dialogs_.clear();
  }
}

// A territory code of a window over all territories that the start-up's
// territory list does not name: one that the store's territory table names
// now was added by an import after the start-up, and the message says so
// and what to do; one that the table does not name does not exist. Nothing
// changes either way.
TEST_F(ChoiceTest, ATerritoryAddedAfterTheStartUpIsNotSaidNotToExist) {
  addedAfterStartUp();
  Session s;
  startedOver(s);
  s.places = store::testing::openPlaces(root_);
  ScriptedChoice versions(picker_, data_, dialogs_);
  struct Case {
    std::int64_t code;
    std::string said;
  } cases[] = {
      {610295,
       "Katastrální území 610295 přibylo do databáze až po spuštění programu.\r\nChcete-li s ním pracovat, spusťte "
       "program znovu."},
      {610296, "Katastrální území 610296 neexistuje."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    dialogs_.clear();
    EXPECT_FALSE(makeTerritoryCurrent(s, c.code, dialogs_, versions, {}));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].text, c.said);
    EXPECT_FALSE(s.territoryChosen());
  }
}

// The same territory typed into the territory picker by its code, its name
// (whole or its beginning, letter case aside) or its ordinal in the store's
// territory table, or by all three: "O.K." says that it was added after the
// start-up, in the same words. What the store does not name either (a code,
// an ordinal beyond its table, a name of no territory, a name that is
// another territory's than the code or ordinal beside it) is not in the
// list.
TEST_F(ChoiceTest, ATerritoryAddedAfterTheStartUpTypedInThePickerIsSaidAsAdded) {
  addedAfterStartUp();
  BeepCounter beeps;
  picker_.places = store::testing::openPlaces(root_);
  const std::string added =
      "Katastrální území 610295 přibylo do databáze až po spuštění programu.\r\nChcete-li s ním pracovat, spusťte "
      "program znovu.";
  const struct {
    const char *name, *code, *ordinal;
    std::string said;
  } cases[] = {
      {"", "610295", "", added},
      {"Nová Ves", "", "", added},
      {"nová", "", "", added},
      {"", "", "4", added},
      {"Nová Ves", "610295", "4", added},
      {"", "610296", "", TerritoryPicker::okMessage("", "610296", "")},
      {"", "", "5", TerritoryPicker::okMessage("", "", "5")},
      {"Nová Lhota", "", "", TerritoryPicker::okMessage("Nová Lhota", "", "")},
      {"Nová Ves", "610296", "", TerritoryPicker::okMessage("Nová Ves", "610296", "")},
      {"Nová Ves", "", "3", TerritoryPicker::okMessage("Nová Ves", "", "3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "|" + c.code + "|" + c.ordinal);
    picker_.nazevKU.clear();
    typeName(picker_, c.name);
    picker_.identKU = c.code;
    picker_.PorcisKU = c.ordinal;
    EXPECT_FALSE(picker_.ok(st_));
    EXPECT_EQ(picker_.message, c.said);
    EXPECT_FALSE(st_.territoryChosen());
  }
}

TEST(Picker, ListAndTypeAhead) {
  BeepCounter beeps;
  Table ku, seznam;
  ku.dimension(3, 3);
  const char* rows[3][4] = {{"1", "789160", "1", "LHOTA U PŘÍBRAMĚ"}, {"2", "600001", "2", "ÚSTÍ NAD LABEM"},
                            {"3", "600002", "12", "ADAMOV"}};
  for (int r = 0; r < 3; ++r)
    for (int f = 0; f < 4; ++f) ku.at(f, r + 1) = rows[r][f];
  TerritoryPicker p;
  p.initKU(ku, seznam);
  EXPECT_EQ(seznam.lastRecord(), 2);
  EXPECT_EQ(seznam.at(2, 1), "Ústí nad Labem");
  EXPECT_EQ(seznam.at(0, 2), "600002");
  // Type-ahead on the name, case-insensitive, Czech letters included.
  typeName(p, "ús");
  EXPECT_EQ(p.items()[p.selected()].code, "600001");
  EXPECT_EQ(beeps.count, 0);
  // A letter no name begins with: beep, code and ordinal emptied, no item
  // highlighted.
  p.identKU = "x";
  p.PorcisKU = "y";
  typeName(p, "q");
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(p.identKU, "");
  EXPECT_EQ(p.PorcisKU, "");
  EXPECT_EQ(p.selected(), -1);
  // Backspace: what remains left of the caret finds its item again; what
  // begins no name beeps; nothing left empties the boxes.
  p.nameKeyPress("úsx", U'\b');
  EXPECT_EQ(beeps.count, 2);
  EXPECT_EQ(p.selected(), -1);
  p.nameKeyPress("ús", U'\b');
  EXPECT_EQ(beeps.count, 2);
  ASSERT_GE(p.selected(), 0);
  EXPECT_EQ(p.items()[p.selected()].code, "600001");
  EXPECT_EQ(p.identKU, "600001");
  p.nameKeyPress("", U'\b');
  EXPECT_EQ(p.identKU, "");
  EXPECT_EQ(p.items()[p.selected()].code, "600001");
  // The code box accepts digits and Backspace only; Enter beeps as well.
  EXPECT_TRUE(p.codeKeyPress(U'7'));
  EXPECT_TRUE(p.codeKeyPress(U'\b'));
  EXPECT_FALSE(p.codeKeyPress(U'a'));
  EXPECT_FALSE(p.codeKeyPress(U'\r'));
  EXPECT_EQ(beeps.count, 4);
  // Enter with an unknown code: a beep, the boxes come from the selection.
  p.identKU = "999999";
  p.codeKeyDown(TerritoryPicker::Key::Enter);
  EXPECT_EQ(beeps.count, 5);
  EXPECT_EQ(p.identKU, "600001");
  EXPECT_EQ(p.nazevKU, "Ústí nad Labem");
  // Sorting by a column keeps the selected item.
  p.sortBy(TerritoryPicker::Column::Name);
  EXPECT_EQ(p.items()[0].name, "Adamov");
  EXPECT_EQ(p.items()[p.selected()].code, "600001");
  p.sortBy(TerritoryPicker::Column::Ordinal);
  EXPECT_EQ(p.items()[0].ordinal, "1");
  EXPECT_EQ(p.items()[1].ordinal, "12");
  // A key in the list copies the item selected before the move.
  p.select(0);
  p.listKeyDown();
  EXPECT_EQ(p.identKU, "789160");
}

TEST(Picker, OkAndStorno) {
  BeepCounter beeps;
  Table ku, seznam;
  ku.dimension(3, 1);
  ku.at(0, 1) = "500";
  ku.at(1, 1) = "600002";
  ku.at(2, 1) = "12";
  ku.at(3, 1) = "ADAMOV";
  TerritoryPicker p;
  p.initKU(ku, seznam);
  TerritoryState st;
  // "Storno" right after start: nothing chosen.
  p.storno(st);
  EXPECT_FALSE(st.territoryChosen());
  // One box empty: a beep, the focus to the name box, the window stays.
  p.nazevKU = "Adamov";
  EXPECT_FALSE(p.ok(st));
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(p.focusRequest, TerritoryPicker::Box::Name);
  // Boxes that name no territory of the list are refused.
  p.identKU = "600002";
  p.PorcisKU = "13";
  EXPECT_FALSE(p.ok(st));
  EXPECT_FALSE(st.territoryChosen());
  p.PorcisKU = "12";
  ASSERT_TRUE(p.ok(st));
  EXPECT_EQ(st.strVybrPoradiKU, "012");
  EXPECT_EQ(st.strVybrNazevKU, "Adamov");
  EXPECT_EQ(st.strVybrKodObceKU, "500");
  // "Storno" after a choice keeps it.
  p.storno(st);
  EXPECT_EQ(st.strVybrPoradiKU, "012");
}

class VersionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* id : {"081201", "090301", "090715"}) store::testing::writeEmptyVersion(data_, 789160, id);
    touch(data_ / "789160" / "t789160.out");  // undated: not offered
    st_.strVybrKodKU = "789160";
    st_.strVybrNazevKU = "Lhota";
    st_.strVybrPoradiKU = "001";
  }
  static void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  store::testing::TempFolder temp_;
  fs::path data_ = temp_.path();
  TerritoryState st_;
  platform::FakeDialogs dialogs_;
};

TEST_F(VersionDialogTest, OneDatedVersion) {
  BeepCounter beeps;
  VersionPick v;
  v.loadVersions(st_, velan::platform::Location(data_), dialogs_);
  EXPECT_EQ(v.caption(), "Výběr verze");
  ASSERT_EQ(v.items().size(), 3u);
  EXPECT_EQ(v.items()[0].text, "01.12.08");
  EXPECT_FALSE(v.ok(st_));  // empty box
  EXPECT_EQ(beeps.count, 1);
  EXPECT_TRUE(v.focusBoxRequest);
  v.txtVerze = "02.03.09";  // typed, names no version
  EXPECT_FALSE(v.ok(st_));
  v.txtVerze = "01.03.09";
  ASSERT_TRUE(v.ok(st_));
  EXPECT_EQ(st_.strVerze1, "090301");
  v.storno(st_);
  EXPECT_EQ(st_.strVerze1, "");
  EXPECT_FALSE(st_.territoryChosen());
}

TEST_F(VersionDialogTest, ParcelPick) {
  VersionPick v;
  v.loadParcels("12 13/1 st.5");
  EXPECT_EQ(v.caption(), "Výběr parcely");
  EXPECT_EQ(v.columnCaption(), "Číslo parcely");
  ASSERT_EQ(v.items().size(), 3u);
  v.take(1);
  ASSERT_TRUE(v.ok(st_));
  EXPECT_EQ(v.strVybrHodn, "13/1");
  v.storno(st_);
  EXPECT_EQ(v.strVybrHodn, "");
  EXPECT_TRUE(st_.territoryChosen());
}

TEST_F(VersionDialogTest, TwoVersions) {
  st_.strVerze1 = "090715";
  st_.strKodNactenehoKU = "789160";
  TwoVersionPick v;
  v.load(st_, velan::platform::Location(data_), dialogs_);
  EXPECT_EQ(v.label2(), "15.07.09");  // the loaded version of the same territory
  ASSERT_EQ(v.items().size(), 3u);
  EXPECT_EQ(v.items()[0].text, "15.07.09");
  EXPECT_EQ(v.items()[2].text, "01.12.08");
  v.takeRight(0);
  EXPECT_FALSE(v.ok(st_, dialogs_));
  EXPECT_EQ(dialogs_.messages().back().text, "Nemohou být vybrány stejné verze.");
  v.takeRight(1);
  ASSERT_TRUE(v.ok(st_, dialogs_));
  EXPECT_EQ(st_.strVybrVerze1, "15.07.09");
  EXPECT_EQ(st_.strVybrVerze2, "01.03.09");
  // Another territory: no preset.
  st_.strKodNactenehoKU = "600001";
  TwoVersionPick w;
  w.load(st_, velan::platform::Location(data_), dialogs_);
  EXPECT_EQ(w.label2(), "");
  w.takeLeft(2);
  EXPECT_FALSE(w.ok(st_, dialogs_));
  EXPECT_EQ(dialogs_.messages().back().text, "Musí být zadány obě verze.");
  w.storno(st_);
  EXPECT_EQ(st_.strVybrVerze1, "");
  EXPECT_EQ(st_.strVybrVerze2, "");
}

TEST(Slots, TwentyWindowsThenTheMessage) {
  platform::FakeDialogs d;
  WindowSlots s;
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(s.DejSlotFormulare(d), i);
  EXPECT_EQ(s.DejSlotFormulare(d), 0);
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].text, "Je otevřeno příliš mnoho formulářů.\r\nJe potřeba některé formuláře zrušit.");
  s.release(7);
  EXPECT_EQ(s.DejSlotFormulare(d), 7);
  EXPECT_EQ(s.DejSlotFormulare(d), 0);
  EXPECT_EQ(d.messages().size(), 2u);
  // A closing window releases its own slot; closing them all frees every slot.
  int closed = 0;
  for (int i = 1; i <= 20; ++i)
    s.setWindow(i, [&s, &closed, i] {
      ++closed;
      s.release(i);
    });
  s.ZrusFormulare();
  EXPECT_EQ(closed, 20);
  EXPECT_EQ(s.usedCount(), 0);
}

TEST(Slots, KeyMemory) {
  WindowSlots s;
  EXPECT_EQ(WindowSlots::IndexFormulare("psum"), 8);
  EXPECT_EQ(WindowSlots::IndexFormulare("PSUM"), 0);
  EXPECT_EQ(WindowSlots::IndexFormulare("vlaformall"), 10);
  s.UlozKlicFormulare("other", "x");
  EXPECT_EQ(s.KlicFormulare("other"), "");
  EXPECT_TRUE(s.ZmenaKlice("frmuhrnlv", "12"));
  EXPECT_FALSE(s.ZmenaKlice("frmuhrnlv", "12"));
  EXPECT_TRUE(s.ZmenaKlice("frmuhrnlv", "012"));
  EXPECT_FALSE(s.ZmenaKlice("psum", ""));
  EXPECT_FALSE(s.ZmenaKlice("unknown", ""));
  EXPECT_TRUE(s.ZmenaKlice("unknown", "1"));
}

TEST(Slots, ErrorReport) {
  platform::FakeDialogs d;
  ChybaHlaseni(d, 400, std::string(kFormularZobrazen), 400, "x");
  ChybaHlaseni(d, 400, std::string(kFormularZobrazen), 91, "Object variable not set");
  ASSERT_EQ(d.messages().size(), 2u);
  EXPECT_EQ(d.messages()[0].text, "Formulář je už zobrazen.");
  EXPECT_EQ(d.messages()[1].text, "Chyba: 91\r\nObject variable not set");

  // Errors caught as exceptions: a window shown already is error 400, any
  // other has no number.
  const struct {
    std::exception_ptr error;
    const char* text;
  } cases[] = {
      {std::make_exception_ptr(FormularZobrazenError()), "Formulář je už zobrazen."},
      {std::make_exception_ptr(std::runtime_error("Číselník DRUPOZ neexistuje.")), "Chyba: Číselník DRUPOZ neexistuje."},
      {std::make_exception_ptr(std::bad_alloc()), "Chyba: Pro otevření okna není dost paměti."},
      {std::make_exception_ptr(7), "Chyba: neznámá chyba."},
  };
  for (const auto& c : cases) {
    d.clear();
    ChybaHlaseni(d, kChybaFormularZobrazen, std::string(kFormularZobrazen), c.error);
    ASSERT_EQ(d.messages().size(), 1u) << c.text;
    EXPECT_EQ(d.messages()[0].text, c.text);
  }
}

TEST(Slots, AWindowHeldAlreadyIsShownAlready) {
  platform::FakeDialogs d;
  WindowSlots s;
  int a = 0, b = 0;
  const int slot = s.DejSlotFormulare(d);
  s.setWindow(slot, {}, &a);
  s.setSingle("pform", {}, &b);
  const int next = s.DejSlotFormulare(d);
  EXPECT_THROW(s.setWindow(next, {}, &a), FormularZobrazenError);
  EXPECT_THROW(s.setWindow(next, {}, &b), FormularZobrazenError);
  EXPECT_THROW(s.setSingle("psum", {}, &a), FormularZobrazenError);
  EXPECT_THROW(s.setSingle("pform", {}, &b), FormularZobrazenError);
  EXPECT_FALSE(s.singleOpen("psum"));
  // Nothing changed: the windows keep their places.
  s.release(slot, &b);
  EXPECT_TRUE(s.used(slot));
  s.release(slot, &a);
  EXPECT_FALSE(s.used(slot));
}

}  // namespace
}  // namespace velan::ui
