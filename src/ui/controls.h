#pragma once

#include "ui/file_name_mark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <string>
#include <string_view>

// The plain controls of the window. Each takes its container and its component name; texts
// cross the C++ API as CP932 and the property system as QString.

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
public:
    TEdit(QWidget* parent, const char* name);
    std::string Text() const;
    void SetText(std::string_view text);
};

// An editable drop-down list: its text may be any name, listed or not.
class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString Text READ currentText WRITE setEditText)
    Q_PROPERTY(int ItemIndex READ currentIndex WRITE setCurrentIndex)
    Q_PROPERTY(QStringList Items READ ItemsQ WRITE SetItemsQ)
public:
    TComboBox(QWidget* parent, const char* name);
    std::string Text() const;
    void SetText(std::string_view text);
    int ItemCount() const { return count(); }
    std::string Item(int index) const;
    void AddItem(std::string_view text);
    void ClearItems() { clear(); }

private:
    QStringList ItemsQ() const;
    void SetItemsQ(const QStringList& items);
};

class TCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString Caption READ text WRITE setText)
public:
    TCheckBox(QWidget* parent, const char* name, std::string_view caption);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
};

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
public:
    TLabel(QWidget* parent, const char* name, std::string_view caption);
    std::string Caption() const;
};

// A borderless container.
class TPanel : public QFrame {
    Q_OBJECT
public:
    TPanel(QWidget* parent, const char* name);
};

class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ CaptionQ WRITE SetCaptionQ)
public:
    TTabSheet(QWidget* parent, const char* name, std::string_view caption);
    std::string Caption() const;
    void SetCaption(std::string_view caption);

private:
    QString CaptionQ() const { return FCaption; }
    void SetCaptionQ(const QString& caption);
    QString FCaption;
};

// Pages with flat tabs.
class TPageControl : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int ActivePageIndex READ currentIndex WRITE setCurrentIndex)
public:
    TPageControl(QWidget* parent, const char* name);
    // The sheet becomes the last page, with its caption as the tab's text.
    void AddPage(TTabSheet* sheet);
    int PageCount() const { return count(); }
    TTabSheet* Page(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* sheet) { setCurrentWidget(sheet); }
};

// A split between two controls that the user drags. Heights given to its children before it is
// first laid out are kept and applied when it is, so a height read back is the one set.
class TSplitter : public QSplitter {
    Q_OBJECT
    Q_PROPERTY(bool AutoSnap READ childrenCollapsible WRITE setChildrenCollapsible)
public:
    TSplitter(QWidget* parent, const char* name, Qt::Orientation orientation);
    int ChildHeight(QWidget* child) const;
    void SetChildHeight(QWidget* child, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyPending();
    QMap<QWidget*, int> FPending;
};

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    TStatusBar(QWidget* parent, const char* name);
    // A short note that goes away by itself after the given time (0: stays until the next). The
    // text holds FileNameMark where each of fileNames goes (file_name_mark.h).
    void ShowMessage(std::string_view text, int milliseconds = 0, const TFileNames& fileNames = {});
    std::string Message() const;
};
