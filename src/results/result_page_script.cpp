#include "results/result_page_script.h"

#include "platform/field.h"

void ResultPageScript::CallingResultPageFunc() { ++timesCalled; }

void ResultPageScript::visitFields(ju::FieldVisitor& v) { ju::visit(v, "timesCalled", timesCalled); }
