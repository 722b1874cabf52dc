// A stored form opened in the designer host: the form read from its file
// with the classes the loaded packages registered, the designer behind every
// editor the host makes on it, and the change flag that decides whether the
// form is saved.
//
// The host has no code of the form's own class (the demo's TForm1, say), so
// a root of its own stands in for it under the class name the file gives;
// the form's published properties are those the root's class knows.
//
// Reading refuses a broken form (EReadError, nothing half-read is kept) and a
// file that cannot be read; saving writes a new file and replaces the old one
// only when the whole text is written, so a failed save loses nothing.
#pragma once

#include "DsgnIntf.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vrex {

class TPersistent;
class TComponent;

class TDesignDocument : public IFormDesigner, public std::enable_shared_from_this<TDesignDocument>
{
  public:
    // Reads FileName. Exception "Cannot open file ..." when it cannot be
    // read; EReadError for a broken form or a class no package registered.
    // A data set stored open that cannot be opened leaves the form readable:
    // it stays closed and its error is in OpenErrors.
    static std::shared_ptr<TDesignDocument> Open(const QString& FileName);
    // The errors of opening the data sets stored open, one line each.
    const QStringList& OpenErrors() const { return FOpenErrors; }
    ~TDesignDocument() override;

    const QString& FileName() const { return FFileName; }
    TComponent* Root() const { return FRoot.get(); }
    // The form's components in creation order.
    std::vector<TComponent*> Components() const;

    // IFormDesigner: the form changed.
    void Modified() override;
    bool IsModified() const { return FModified; }
    // Called after every change of the flag (a Modified, a save).
    void SetOnChange(std::function<void()> Handler) { FOnChange = std::move(Handler); }
    // Writes the form to its file and clears the flag; Exception "Cannot
    // create file ..." when the file cannot be written, the old one kept.
    void Save();

    // The component editor's verbs; the editor is made for the call and freed.
    QStringList Verbs(TComponent* Component);
    void ExecuteVerb(TComponent* Component, int Index);
    // The double-click.
    void Edit(TComponent* Component);

    // The items of Object's collection properties (a report's fields), in order.
    static std::vector<TPersistent*> CollectionItems(TPersistent* Object);
    // The published properties of Object whose editor offers a value list.
    QStringList ValueListProperties(TPersistent* Object);
    // The editor of property PropName of Object; none when it has none.
    std::unique_ptr<TPropertyEditor> PropertyEditor(TPersistent* Object, const QString& PropName);

  private:
    TDesignDocument() = default;
    std::unique_ptr<TComponentEditor> EditorOf(TComponent* Component);
    void OpenStoredActive(const QStringList& Names);

    QString FFileName;
    std::unique_ptr<TComponent> FRoot;
    bool FModified = false;
    std::function<void()> FOnChange;
    QStringList FOpenErrors;
};

} // namespace vrex
