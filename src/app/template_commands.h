#pragma once

#include <string>
#include <string_view>

class TComboBox;
class TEditor;
class TLightStrings;

// What tells the link templates from the page templates: the kind's controls, library, shown
// name and texts. The display, add and delete commands run the same way for both kinds.
struct TTemplateKind {
    TComboBox* Names = nullptr;
    TEditor* Editor = nullptr;
    TLightStrings* Library = nullptr;
    // The name of the template the editor shows; empty when none.
    std::string* ShownName = nullptr;
    std::string NoNameMessage;      // CP932
    std::string DeleteQuestionHead; // CP932; the name follows it
    std::string KindName;           // CP932: what the user calls this kind of template
};

// Each command checks every precondition and asks every question before it changes anything,
// so a declined question or an error leaves the library, the controls and the shown name alone.
// Display gives true when the editor now shows the named template.
bool DisplayTemplate(const TTemplateKind& kind);
void AddTemplate(const TTemplateKind& kind);
void DeleteTemplate(const TTemplateKind& kind);

// A name chosen from the list is displayed at once; when that is declined, the combo box shows
// the name of the template the editor still holds.
void ChooseTemplate(const TTemplateKind& kind);

// The combo box lists the library's names in entry order.
void FillTemplateNames(const TTemplateKind& kind);
// Puts the name in the combo box and the library's template of that name (none: empty) in the
// editor, as a set file asks. The shown name stays, and the new text counts as an edit.
void FillTemplateEditor(const TTemplateKind& kind, std::string_view name);
// The name in the combo box when the library has no template of that name, else empty: a set
// file may name a template this library lacks, and the name stays so that a save keeps it.
std::string MissingTemplateName(const TTemplateKind& kind);
// Shows the library's first template, as at start-up: no question, the editor unmodified.
void ShowFirstTemplate(const TTemplateKind& kind);

// Whether the editor holds text the library does not keep: edited since it was last shown,
// stored or filled from the library, and not undone back to that.
bool HasUnsavedTemplate(const TTemplateKind& kind);
// How the unsaved template is named in a question: the kind, then the shown name (or the name
// typed when none is shown) in brackets.
std::string UnsavedTemplateTitle(const TTemplateKind& kind);
// Keeps the editor's text in the library under the shown name, or the typed one when none is
// shown, as the add command would but without its questions; false, after the error box, when
// there is no usable name.
bool StoreUnsavedTemplate(const TTemplateKind& kind);
