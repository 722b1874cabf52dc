// Component packages: shared libraries that a designer host loads with
// LoadPackage. A package exports one C entry, VrexPackageInfo, which gives
// its units (each with its Register procedure, or none), its resources
// (named blobs: the UTF-16 "DESCRIPTION", a palette bitmap per component
// class named after the class in capitals) and whether it serves only the
// designer or only programs. The run-time packages a package requires are
// the shared libraries it links; the dynamic linker loads those.
//
// The library stays loaded for the life of the process: the classes and
// editors it registered keep pointing into its code.
//
// A host that loads packages shares its platform layer with them: it is
// linked with its symbols exported (vrex_designer asks for that), so that a
// package's registrations, classes and message boxes reach the host's own
// registries instead of the package's copies.
#pragma once

#include "VrexGlobal.h"

#include "SysUtils.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace vrex {

class VREX_EXPORT EPackageError : public Exception // "Can't load package %s.\n%s"
{
  public:
    using Exception::Exception;
};

// What a package's VrexPackageInfo returns; it lives as long as the library.
struct VREX_EXPORT TPackageUnit
{
    const char* Name;
    void (*Register)(); // none for a unit that registers nothing
};

struct VREX_EXPORT TPackageResource
{
    const char* Name;
    QByteArray (*Data)();
};

struct VREX_EXPORT TPackageInfoTable
{
    int Version; // PackageInfoVersion
    const TPackageUnit* Units;
    int UnitCount;
    const TPackageResource* Resources;
    int ResourceCount;
    bool DesignOnly; // not for programs
    bool RunOnly;    // not for the designer
};

constexpr int PackageInfoVersion = 1;
constexpr const char* PackageInfoEntry = "VrexPackageInfo";
using TPackageInfoFunc = const TPackageInfoTable* (*)();

class VREX_EXPORT TPackage
{
  public:
    const QString& FileName() const { return FFileName; }
    // The units in package order.
    QStringList Units() const;
    // The resource Name (exact, as the platform looks resources up); empty when absent.
    QByteArray Resource(const QString& Name) const;
    // The "DESCRIPTION" resource decoded from UTF-16; empty when absent.
    QString Description() const;
    // The palette icon of ClassName: the bitmap resource named after the
    // class in capitals; a null image when the package has none.
    QImage PaletteBitmap(const QString& ClassName) const;

  private:
    friend TPackage* LoadPackage(const QString& FileName);
    QString FFileName;
    const TPackageInfoTable* FInfo = nullptr;
};

// Loads the package library FileName and calls the Register procedure of
// each of its units in package order. Loading a library already loaded
// gives the same package and registers nothing again. EPackageError when
// the library cannot be loaded, exports no package information of this
// version, or is a run-only package; an exception of a Register procedure
// passes to the caller.
VREX_EXPORT TPackage* LoadPackage(const QString& FileName);
// Every package loaded, in load order.
VREX_EXPORT const std::vector<TPackage*>& LoadedPackages();

} // namespace vrex
