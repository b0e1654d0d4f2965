#pragma once

#include "ui/file_name_mark.h"
#include "ui/test_responder.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class QMessageBox;

// The three modal boxes of the system, with the Japanese titles and buttons a Japanese Windows
// gives them. Texts are CP932; a box that names files holds FileNameMark where each of
// fileNames goes (see file_name_mark.h). With a test responder installed the question is
// recorded and answered from its script instead.

// Title "エラー", error icon, one button "OK".
TModalResult ShowErrorBox(std::string_view text, const TFileNames& fileNames = {});
// Title "確認", question icon, "はい(&Y)" and "いいえ(&N)". Esc answers No; closing the box by
// its title bar gives Cancel. With defaultNo the focus starts on No, so Enter answers No.
TModalResult ShowConfirmBox(std::string_view text, bool defaultNo,
                            const TFileNames& fileNames = {});
// Title "確認", warning icon, "保存(&S)", "保存しない(&N)" and "キャンセル", asked before unsaved
// work is lost: Yes saves, No discards, Cancel (also Esc and the title bar) keeps everything.
TModalResult ShowSaveChangesBox(std::string_view text, const TFileNames& fileNames = {});
// Title "確認", question icon and three buttons with the given captions (CP932): the first
// answers Yes, the second No, the third Cancel. The third holds the focus and is what Esc and
// the title bar give, so a caller puts there the choice that loses nothing.
TModalResult ShowChoiceBox(std::string_view text, const std::array<std::string, 3>& captions);
// Title = the application's title, no icon, one button "OK".
TModalResult ShowPlainBox(std::string_view text);

// The real confirmation box, unshown, for the rare caller (and test) that drives it itself.
// Run it with RunConfirmBox, which turns the way it was closed into a result.
std::unique_ptr<QMessageBox> CreateConfirmBox(std::string_view text, bool defaultNo,
                                              const TFileNames& fileNames = {});
TModalResult RunConfirmBox(QMessageBox& box);
