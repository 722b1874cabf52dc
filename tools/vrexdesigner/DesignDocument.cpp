// The designer host's document: reading, saving and the editors.
#include "DesignDocument.h"

#include "Db.h"
#include "Streaming.h"
#include "TypInfo.h"

#include <QFile>
#include <QRegularExpression>

namespace vrex {

namespace {
// Stands in for the form's own class, under its name.
class TDesignRoot : public TComponent
{
  public:
    explicit TDesignRoot(const QString& AClassName) : TComponent(nullptr), FClassName(AClassName) {}
    QString ClassName() const override { return FClassName; }
    // Answers to the form's class name in any letter case as well as to what TComponent answers
    // to, so a check for "TForm1" succeeds although no such class is registered.
    bool InheritsFrom(const QString& Name) const override
    {
        return Name.compare(FClassName, Qt::CaseInsensitive) == 0 || TComponent::InheritsFrom(Name);
    }

  private:
    QString FClassName;
};

// The class name in the form's first line, "object Form1: TForm1".
QString RootClassName(const QString& Text)
{
    static const QRegularExpression header(QStringLiteral(R"(^\s*object\s+(?:\w+\s*:\s*)?(\w+))"));
    const QRegularExpressionMatch m = header.match(Text);
    return m.hasMatch() ? m.captured(1) : QString();
}
// The form's text without the lines that store a component open
// ("Active = True"), and the names of the components they stood in.
QString WithoutStoredActive(const QString& Text, QStringList& Names)
{
    static const QRegularExpression object(QStringLiteral(R"(^\s*(?:object|inherited|inline)\s+(\w+)\s*:)"));
    static const QRegularExpression item(QStringLiteral(R"(^\s*item\s*$)"));
    static const QRegularExpression end(QStringLiteral(R"(^\s*end\b)"));
    static const QRegularExpression active(QStringLiteral(R"(^\s*Active\s*=\s*True\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList blocks; // the names of the blocks being read, innermost last; an item has none
    QStringList kept;
    for (const QString& line : Text.split(u'\n')) {
        if (const QRegularExpressionMatch m = object.match(line); m.hasMatch()) {
            blocks << m.captured(1);
        } else if (item.match(line).hasMatch()) {
            blocks << QString();
        } else if (end.match(line).hasMatch()) {
            if (!blocks.isEmpty()) blocks.removeLast();
        } else if (active.match(line).hasMatch() && !blocks.isEmpty() && !blocks.last().isEmpty()) {
            Names << blocks.last();
            continue;
        }
        kept << line;
    }
    return kept.join(u'\n');
}
} // namespace

// A data set stored open is opened after the whole form is read, on its own:
// when it cannot be opened (its database missing, say) the form still opens,
// so that it can be mended, the data set stays closed and the error is kept
// for the host to show. The data set keeps its stored Active, so that saving
// the form writes it back as it was.
void TDesignDocument::OpenStoredActive(const QStringList& Names)
{
    for (const QString& name : Names) {
        TComponent* c =
            FRoot->Name().compare(name, Qt::CaseInsensitive) == 0 ? FRoot.get() : FRoot->FindComponent(name);
        auto* dataSet = dynamic_cast<TDataSet*>(c);
        if (!dataSet) {
            // Not a data set: the property is set as the form has it.
            if (c) SetOrdProp(c, QStringLiteral("Active"), 1);
            continue;
        }
        try {
            dataSet->Open();
        } catch (const Exception& e) {
            FOpenErrors << QStringLiteral("%1: %2").arg(name, e.Message());
            dataSet->BeginLoading();
            dataSet->SetActive(true); // kept as stored, not opened
            dataSet->TComponent::Loaded();
        }
    }
}

std::shared_ptr<TDesignDocument> TDesignDocument::Open(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    QStringList storedActive;
    const QString text = WithoutStoredActive(QString::fromUtf8(file.readAll()), storedActive);
    std::shared_ptr<TDesignDocument> doc(new TDesignDocument);
    doc->FFileName = FileName;
    const QString className = RootClassName(text);
    if (FindClass(className)) {
        doc->FRoot.reset(ReadComponentText(text, nullptr, FileName));
    } else {
        doc->FRoot = std::make_unique<TDesignRoot>(className.isEmpty() ? QStringLiteral("TForm") : className);
        ReadComponentTextInto(text, doc->FRoot.get(), FileName);
    }
    doc->OpenStoredActive(storedActive);
    return doc;
}

TDesignDocument::~TDesignDocument() = default;

std::vector<TComponent*> TDesignDocument::Components() const
{
    std::vector<TComponent*> list;
    for (int i = 0; i < FRoot->ComponentCount(); ++i)
        list.push_back(FRoot->Components(i));
    return list;
}

void TDesignDocument::Modified()
{
    // The flag is set before the handler runs, because the window's handler reads IsModified to
    // update its caption and Save action.
    FModified = true;
    if (FOnChange) FOnChange();
}

void TDesignDocument::Save()
{
    // Not QSaveFile: Qt 6.4's commits after a failed flush and leaves an empty file.
    const QString reason = WriteFileReplacing(FFileName, WriteComponentText(FRoot.get()).toUtf8());
    if (!reason.isEmpty())
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, reason));
    FModified = false;
    if (FOnChange) FOnChange();
}

std::unique_ptr<TComponentEditor> TDesignDocument::EditorOf(TComponent* Component)
{
    // Hands the document over as the editor's designer. shared_from_this needs a shared_ptr that
    // already owns the document, which Open provides.
    return GetComponentEditor(Component, shared_from_this());
}

QStringList TDesignDocument::Verbs(TComponent* Component)
{
    std::unique_ptr<TComponentEditor> editor = EditorOf(Component);
    QStringList verbs;
    for (int i = 0; i < editor->GetVerbCount(); ++i)
        verbs << editor->GetVerb(i);
    return verbs;
}

void TDesignDocument::ExecuteVerb(TComponent* Component, int Index)
{
    // The editor is a temporary that lives to the end of this statement. Index comes from the list
    // an earlier editor gave in Verbs, so a component's editors must list their verbs in the same
    // order each time.
    EditorOf(Component)->ExecuteVerb(Index);
}

void TDesignDocument::Edit(TComponent* Component)
{
    EditorOf(Component)->Edit();
}

std::vector<TPersistent*> TDesignDocument::CollectionItems(TPersistent* Object)
{
    std::vector<TPersistent*> items;
    for (const TPropInfo& p : Object->Props().All()) {
        if (!p.PropType || p.PropType->Kind != tkClass || !p.GetObj) continue;
        TPersistent* value = p.GetObj(Object);
        // The class is checked by name before the static_cast below, which checks nothing itself.
        // Items of several collections are joined in property order: collections of 2 and 3 items
        // give a list of 5.
        if (!value || !value->InheritsFrom(QStringLiteral("TCollection"))) continue;
        auto* collection = static_cast<TCollection*>(value);
        for (int i = 0; i < collection->Count(); ++i)
            items.push_back(collection->Items(i));
    }
    return items;
}

QStringList TDesignDocument::ValueListProperties(TPersistent* Object)
{
    QStringList names;
    for (const TPropInfo& p : Object->Props().All()) {
        // Makes an editor for each property just to ask for its attributes; it is freed at the end
        // of the round.
        std::unique_ptr<TPropertyEditor> editor = PropertyEditor(Object, p.Name);
        if (editor && editor->GetAttributes().Contains(paValueList)) names << p.Name;
    }
    return names;
}

std::unique_ptr<TPropertyEditor> TDesignDocument::PropertyEditor(TPersistent* Object, const QString& PropName)
{
    return GetPropertyEditor(shared_from_this(), {Object}, PropName);
}

} // namespace vrex
