// The player's language: the locale from the environment, and the game's catalogs.
#pragma once

// Takes the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as every gettext program
// does, keeps numbers in the C locale, finds the catalogs (beside a binary in its build tree,
// else where the install put them) and hands the rules library its lookups. Called first in
// main, before an option prints anything.
void setUpLanguage();

// The folder whose LL/LC_MESSAGES/pairvane.mo holds the catalogs, as setUpLanguage finds it
// for the binary in `binaryFolder`.
const char* catalogFolder(const char* binaryFolder);
