#pragma once

#include "windows/MainFormUnit.h"

#include <memory>

namespace tavo::test {

// The main window's form controls, private to the window: the tests drive it
// through them as a user does (click a button, read a caption).
struct MainFormControls {
    static Ui::TMainForm& Of(TMainForm& form) { return form; }
    static const Ui::TMainForm& Of(const TMainForm& form) { return form; }
};

inline Ui::TMainForm& Controls(TMainForm& form)
{
    return MainFormControls::Of(form);
}

inline const Ui::TMainForm& Controls(const TMainForm& form)
{
    return MainFormControls::Of(form);
}

inline Ui::TMainForm& Controls(TMainForm* form)
{
    return MainFormControls::Of(*form);
}

inline Ui::TMainForm& Controls(const std::unique_ptr<TMainForm>& form)
{
    return MainFormControls::Of(*form);
}

} // namespace tavo::test
