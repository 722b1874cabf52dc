// TForm1: the form class of the stored forms the tests read, registered as a
// program registers its own form classes, with no properties of its own.
#pragma once

#include "Classes.h"
#include "TypInfo.h"

using namespace vrex;

class TForm1 : public TComponent
{
  public:
    VREX_PERSISTENT(TForm1, TComponent)
    using TComponent::TComponent;
};

inline const TPropTable& TForm1::StaticProps()
{
    static const TPropTable t(&TComponent::StaticProps(), {});
    return t;
}

inline const bool Form1Registered = (RegisterClass<TForm1>(), true);
