#pragma once
// The program speaks Czech whatever the machine's locale: numbers with a
// decimal comma, Czech dates, and the toolkit's standard dialogs (files,
// printing, questions, context menus) in Czech.
//
//   int main(int argc, char** argv) {
//     velan::platform::useCzechSystemLocale();   // before the application object
//     QApplication app(argc, argv);
//     velan::platform::loadCzechTranslations();  // after it
//     ...
namespace velan::platform {

// Before the application object is made: the toolkit's view of the
// machine's locale (the one its file dialog writes dates and folder sizes
// in) is Czech for the whole run. The environment is left as it was, so the
// C library keeps the user's own settings.
void useCzechSystemLocale();

// With the application object: Czech is the default locale (Czechia), the C
// library reads and writes numbers with a full stop whatever the user's
// settings (the program formats shown numbers itself, platform/values.h),
// the toolkit's own Czech texts are loaded, with the few that its Czech
// translation lacks ("Folder" and the other kinds of the file dialog), and
// every file dialog shows its texts whole: its side bar wide enough for its
// places ("Počítač"), the columns of its file list ("Velikost", "Typ",
// "Datum změny") as wide as what they show.
// False when the toolkit's translations are missing.
bool loadCzechTranslations();

}  // namespace velan::platform
