// The package loader: dlopen, the package's information entry, and the
// Register procedures of its units.
#include "Packages.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <memory>

namespace vrex {

namespace {
// Loads a package library, checks its information table and runs its units' Register procedures.
// Each accepted library becomes one TPackage, owned by the Loaded list and found again by its
// dlopen handle; a second list gives callers the same packages as plain pointers. The TPackage
// methods read names and resources straight from the library's table, so they depend on the
// library staying loaded.
struct TLoaded
{
    void* Handle;
    // Held by pointer so that the TPackage addresses given out stay valid when the vector grows.
    std::unique_ptr<TPackage> Package;
};

std::vector<TLoaded>& Loaded()
{
    static std::vector<TLoaded> loaded;
    return loaded;
}

std::vector<TPackage*>& LoadOrder()
{
    static std::vector<TPackage*> order;
    return order;
}

[[noreturn]] void CannotLoad(const QString& FileName, const QString& Reason)
{
    // Both arguments are replaced in one pass, so a %2 inside the file name is shown as it stands.
    throw EPackageError(QStringLiteral("Can't load package %1.\n%2").arg(FileName, Reason));
}
} // namespace

QStringList TPackage::Units() const
{
    QStringList units;
    for (int i = 0; i < FInfo->UnitCount; ++i)
        units << QString::fromLatin1(FInfo->Units[i].Name);
    return units;
}

QByteArray TPackage::Resource(const QString& Name) const
{
    for (int i = 0; i < FInfo->ResourceCount; ++i)
        if (Name == QLatin1String(FInfo->Resources[i].Name)) return FInfo->Resources[i].Data();
    return {};
}

QString TPackage::Description() const
{
    const QByteArray data = Resource(QStringLiteral("DESCRIPTION"));
    // The size is in bytes and fromUtf16 counts 16-bit units: 22 bytes give 11.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2);
}

QImage TPackage::PaletteBitmap(const QString& ClassName) const
{
    return QImage::fromData(Resource(ClassName.toUpper()), "BMP");
}

TPackage* LoadPackage(const QString& FileName)
{
    // The library stays loaded for good (see the header), so the handle is never closed.
    void* handle = dlopen(QFile::encodeName(FileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) CannotLoad(FileName, QString::fromLocal8Bit(dlerror()));
    // dlopen gives the same handle for a library already open, even through another path, so the
    // handle identifies the package, not the file name.
    for (const TLoaded& l : Loaded())
        if (l.Handle == handle) return l.Package.get();
    const auto entry = reinterpret_cast<TPackageInfoFunc>(dlsym(handle, PackageInfoEntry));
    const TPackageInfoTable* info = entry ? entry() : nullptr;
    if (!info || info->Version != PackageInfoVersion)
        CannotLoad(FileName, QStringLiteral("%1 is not a valid package").arg(QFileInfo(FileName).fileName()));
    if (info->RunOnly) CannotLoad(FileName, QStringLiteral("The package is a run-only package"));
    auto package = std::unique_ptr<TPackage>(new TPackage);
    package->FFileName = FileName;
    package->FInfo = info;
    TPackage* result = package.get();
    // Recorded before the Register calls, so a procedure that loads this library again gets this
    // package instead of registering twice.
    Loaded().push_back({handle, std::move(package)});
    LoadOrder().push_back(result);
    for (int i = 0; i < info->UnitCount; ++i)
        if (info->Units[i].Register) info->Units[i].Register();
    return result;
}

const std::vector<TPackage*>& LoadedPackages()
{
    return LoadOrder();
}

} // namespace vrex
