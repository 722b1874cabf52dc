// The designer host's document: reading, saving and the editors.
#include "DesignDocument.h"

#include "Streaming.h"
#include "TypInfo.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// Stands in for the form's own class, under its name.
class TDesignRoot : public TComponent
{
  public:
    explicit TDesignRoot(const QString& AClassName) : TComponent(nullptr), FClassName(AClassName) {}
    QString ClassName() const override { return FClassName; }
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
} // namespace

std::shared_ptr<TDesignDocument> TDesignDocument::Open(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    std::shared_ptr<TDesignDocument> doc(new TDesignDocument);
    doc->FFileName = FileName;
    const QString className = RootClassName(text);
    if (FindClass(className)) {
        doc->FRoot.reset(ReadComponentText(text, nullptr, FileName));
    } else {
        doc->FRoot = std::make_unique<TDesignRoot>(className.isEmpty() ? QStringLiteral("TForm") : className);
        ReadComponentTextInto(text, doc->FRoot.get(), FileName);
    }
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
        std::unique_ptr<TPropertyEditor> editor = PropertyEditor(Object, p.Name);
        if (editor && editor->GetAttributes().Contains(paValueList)) names << p.Name;
    }
    return names;
}

std::unique_ptr<TPropertyEditor> TDesignDocument::PropertyEditor(TPersistent* Object, const QString& PropName)
{
    return GetPropertyEditor(shared_from_this(), {Object}, PropName);
}
