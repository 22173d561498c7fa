/*
 * Covers how the dialog's text is prepared, through static functions and without building a
 * dialog: documents are loaded from the asset root and joined with a blank line, and hard-wrapped
 * lines are merged back into paragraphs.
 */
#include <gtest/gtest.h>

#include "dialogs/WebViewDialog.h"
#include "engine/Resources.h"
#include "support/TempDir.h"

using Mivaro::WebViewDialog;

TEST(WebViewDialog, HardWrappedParagraphsAreJoinedAndBlankLinesKept) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A line holding only a dot or only dashes works as a paragraph break, so " Permission\n .\n
    // Next" gives two paragraphs. Runs of blank lines shrink to one, and those at the end vanish.
    const Case cases[] = {
        {"one\ntwo\n\nthree", "one two\n\nthree"},
        {"   indented\n   block  \n\n\n\nnext\n", "indented block\n\nnext"},
        {"title\n-----\nbody", "title\n\nbody"},
        {" Permission\n .\n Next", "Permission\n\nNext"},
        {"crlf\r\nlines\r\n", "crlf lines"},
        {"", ""},
        {"\n\n", ""},
        {"日本語の\n文", "日本語の 文"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebViewDialog::Unwrap(c.text), c.shown) << c.text;
}

TEST(WebViewDialog, DocumentsAreReadFromTheAssetsAndAMissingOneIsLeftOut) {
    Support::TempDir dir;
    Support::WriteFile(dir.path() / "Docs/a.txt", "first");
    Support::WriteFile(dir.path() / "Docs/b.txt", "second");
    // The root is shared by the whole process, so it is put back at the end for later tests.
    const auto previous = Engine::Resources::Root();
    Engine::Resources::SetRoot(dir.path());
    EXPECT_EQ(WebViewDialog::LoadDocuments({"Docs/a.txt", "Docs/b.txt"}), "first\n\nsecond");
    EXPECT_EQ(WebViewDialog::LoadDocuments({"Docs/missing.txt", "Docs/b.txt"}), "second");
    EXPECT_EQ(WebViewDialog::LoadDocuments({"Docs/missing.txt"}), std::nullopt);
    EXPECT_EQ(WebViewDialog::LoadDocuments({"../outside.txt"}), std::nullopt) << "only files of the assets";
    Engine::Resources::SetRoot(previous);
}
