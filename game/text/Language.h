// The player's language: the locale from the environment, and the game's catalogs.
#pragma once

#include <string>

// Takes the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as every gettext program
// does, keeps numbers in the C locale, finds the catalogs (beside a binary in its build tree,
// else where the install put them) and hands the rules library its lookups. Called first in
// main, before an option prints anything. LANGUAGE is resolved here, once: it is left
// holding the first of its names (or of their shorter forms, de for de_AT) whose catalog
// exists, or C for English; an entry holding a '/' or ".." is dropped unread.
void setUpLanguage();
// The same with the catalogs in `folder` (folder/LL/LC_MESSAGES/pairvane.mo).
void setUpLanguageFrom(const char* folder);

// Asked of each catalog file LANGUAGE's names point at while resolving it; by default,
// whether it is a regular file. Tests count the questions through it.
using CatalogCheck = bool (*)(const std::string& file);
void setCatalogCheck(CatalogCheck check);

// The language of the catalog the texts come from, as its header names it ("de", "pt_BR"),
// whichever variable chose it; "en" when the game speaks English.
std::string chosenLanguage();

// The folder whose LL/LC_MESSAGES/pairvane.mo holds the catalogs, as setUpLanguage finds it
// for the binary in `binaryFolder`.
const char* catalogFolder(const char* binaryFolder);
