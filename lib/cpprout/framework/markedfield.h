// The number fields of dialogs as their templates mark them: the types a command holds its
// number fields in, so that each is read by the reader of its mark (dlghelpers.h).
//
// A dialog template marks the fields the program reads numbers from ("number": "int",
// "ints", "real" or "reals"). A command holds such a field as a MarkedField of that mark, and
// the readers (dlghelpers.h) take only the field of their own mark: a field marked real is read as a
// real, never as an integer, and one marked int never as a real; a read of a plain control
// does not compile. A control becomes a MarkedField only through the check of its mark (the
// bind step of a dialog class, when the dialog is built): a control the template marks
// otherwise, or a field the user types into that it marks as no number, is a fault of the
// program that stops it at once with the template, the control and both marks on standard
// error. Controls only the program fills (a static text, a drop-down list) pass unmarked.
#pragma once
#include <cstddef>

#include "platform/numberfield.h"

namespace platform {
class Control;
}  // namespace platform

// The control when the template marks it as mark, or it is one the user does not type into
// and marked as no number; null for a null control; otherwise the fault above.
platform::Control* checkedfield(platform::Control* ctl, platform::NumberField mark);

template <platform::NumberField Mark>
class MarkedField {
 public:
  MarkedField() = default;
  MarkedField(std::nullptr_t) {}  // NOLINT: a field not bound
  explicit MarkedField(platform::Control* ctl) : ctl_(checkedfield(ctl, Mark)) {}
  MarkedField& operator=(platform::Control* ctl) {
    ctl_ = checkedfield(ctl, Mark);
    return *this;
  }
  // Every other helper takes the field as the control it is; its text is read by the
  // readers of its mark alone (dlghelpers.h), which is why the field has no "->".
  operator platform::Control*() const { return ctl_; }

 private:
  platform::Control* ctl_ = nullptr;
};
using IntField = MarkedField<platform::NumberField::integer>;
using IntListField = MarkedField<platform::NumberField::integers>;
using RealField = MarkedField<platform::NumberField::real>;
using RealListField = MarkedField<platform::NumberField::reals>;

// A number field of any mark, for the readers of its text (getctlnumbers).
class NumberText {
 public:
  template <platform::NumberField Mark>
  NumberText(MarkedField<Mark> field) : ctl_(field) {}  // NOLINT: any marked field
  platform::Control* control() const { return ctl_; }

 private:
  platform::Control* ctl_ = nullptr;
};

