#include "app/template_commands.h"

#include "app/message_helpers.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"
#include "ui/controls.h"
#include "ui/editor.h"

namespace {

// The typed name without the half- and full-width spaces around it; the combo box keeps its
// text as typed.
std::string TypedName(const TTemplateKind& kind) {
    return TrimSpaces(kind.Names->Text());
}

int FindItemIgnoreCase(const TComboBox& names, std::string_view name) {
    for (int i = 0; i < names.ItemCount(); ++i) {
        if (SameTextIgnoreCase(names.Item(i), name)) {
            return i;
        }
    }
    return -1;
}

void ShowTemplate(const TTemplateKind& kind, const std::string& name) {
    kind.Editor->SetText(UnescapeLineBreaks(kind.Library->GetValue(name)));
    *kind.ShownName = name;
    kind.Editor->SetModified(false);
}

} // namespace

void FillTemplateNames(const TTemplateKind& kind) {
    kind.Names->ClearItems();
    const std::string allNames = kind.Library->GetNames("\r\n");
    std::string_view names = allNames;
    while (!names.empty()) {
        kind.Names->AddItem(CutLine(names));
    }
}

void FillTemplateEditor(const TTemplateKind& kind, std::string_view name) {
    kind.Names->SetText(name);
    // What the combo box took is what the user sees, so that is the name looked up.
    kind.Editor->SetText(UnescapeLineBreaks(kind.Library->GetValue(kind.Names->Text())));
    // The text stays an edit for the template commands, but the library holds it: closing the
    // window loses nothing of it.
    kind.Editor->MarkSaved();
}

std::string MissingTemplateName(const TTemplateKind& kind) {
    const std::string name = kind.Names->Text();
    return name.empty() || kind.Library->IndexOfName(name) >= 0 ? std::string() : name;
}

void ShowFirstTemplate(const TTemplateKind& kind) {
    if (kind.Names->ItemCount() == 0) {
        return;
    }
    kind.Names->setCurrentIndex(0);
    *kind.ShownName = kind.Names->Text();
    DisplayTemplate(kind);
}

bool DisplayTemplate(const TTemplateKind& kind) {
    const std::string name = TypedName(kind);
    if (!ShowErrorUnless(kind.NoNameMessage, !name.empty())) {
        return false;
    }
    // Showing the same template again is how a user throws away edits, so it never asks.
    if (name != *kind.ShownName &&
        ConfirmDeclined(Sjis("現在編集中ですが、編集内容を破棄しますか？"),
                        !kind.Editor->Modified())) {
        return false;
    }
    ShowTemplate(kind, name);
    return true;
}

void ChooseTemplate(const TTemplateKind& kind) {
    if (DisplayTemplate(kind)) {
        return;
    }
    // Otherwise the list would name a template the editor does not hold, and a later add would
    // store this text under that name.
    for (int i = 0; i < kind.Names->ItemCount(); ++i) {
        if (kind.Names->Item(i) == *kind.ShownName) {
            kind.Names->setCurrentIndex(i);
            return;
        }
    }
    kind.Names->SetText(*kind.ShownName);
}

namespace {

bool UsableTemplateName(const TTemplateKind& kind, const std::string& name) {
    // The library keeps "name=text" lines: a name holding "=" would be stored as the part
    // before it, with the rest glued to the template's text.
    return ShowErrorUnless(kind.NoNameMessage, !name.empty()) &&
           ShowErrorUnless(Sjis("テンプレート名に「=」は使えません"),
                           name.find('=') == std::string::npos);
}

void StoreTemplate(const TTemplateKind& kind, const std::string& name) {
    kind.Library->SetValue(name, EscapeLineBreaks(kind.Editor->Text()));
    FillTemplateNames(kind);
    kind.Names->setCurrentIndex(FindItemIgnoreCase(*kind.Names, name));
    *kind.ShownName = name;
    kind.Editor->SetModified(false);
}

// The name an unsaved text belongs to: the template it was shown as, else what the user typed.
std::string OwnerName(const TTemplateKind& kind) {
    return kind.ShownName->empty() ? TypedName(kind) : *kind.ShownName;
}

} // namespace

bool HasUnsavedTemplate(const TTemplateKind& kind) {
    return kind.Editor->ChangedSinceSaved();
}

std::string UnsavedTemplateTitle(const TTemplateKind& kind) {
    const std::string name = OwnerName(kind);
    return kind.KindName + (name.empty() ? Sjis("（名前なし）") : Sjis("「") + name + Sjis("」"));
}

bool StoreUnsavedTemplate(const TTemplateKind& kind) {
    const std::string name = OwnerName(kind);
    if (!UsableTemplateName(kind, name)) {
        return false;
    }
    // A set file saved next keeps the name the user typed, not the one stored under.
    const std::string typed = kind.Names->Text();
    StoreTemplate(kind, name);
    kind.Names->SetText(typed);
    return true;
}

void AddTemplate(const TTemplateKind& kind) {
    const std::string name = TypedName(kind);
    if (!UsableTemplateName(kind, name)) {
        return;
    }
    // Storing under another template's name while one is shown is most likely a slip.
    if (!kind.ShownName->empty() && name != *kind.ShownName &&
        FindItemIgnoreCase(*kind.Names, name) >= 0 &&
        ConfirmDeclined(Sjis("タグが変更されています。上書きされますがよろしいですか？"))) {
        return;
    }
    StoreTemplate(kind, name);
}

void DeleteTemplate(const TTemplateKind& kind) {
    const std::string name = TypedName(kind);
    if (!ShowErrorUnless(kind.NoNameMessage, !name.empty())) {
        return;
    }
    // Deleting any template empties the editor, so another template's name puts what the
    // editor shows at stake whether or not it was edited.
    if (name != *kind.ShownName &&
        ConfirmDeclined(Sjis("タグが変更されています。編集中の場合は、\r\n"
                             "編集内容も破棄されますがよろしいですか？"))) {
        return;
    }
    const int index = kind.Library->IndexOfName(name);
    if (!ShowErrorUnless(Sjis("指定したテンプレートは存在しません\r\n\r\n[") + name + "]",
                         index >= 0)) {
        return;
    }
    if (ConfirmDeclined(kind.DeleteQuestionHead + name)) {
        return;
    }
    kind.Library->Delete(index);
    FillTemplateNames(kind);
    kind.Editor->Clear();
    kind.Names->SetText("");
    kind.ShownName->clear();
    kind.Editor->SetModified(false);
}
