#include "platform/value.h"

// The value type is header-only; this unit keeps one instantiation of it in the platform library
// so the heavy template code is compiled once for every program that links it.
template class nlohmann::basic_json<>;

namespace kolvex {

void release(Value& v, int depth) noexcept {
    if (v.is_array()) {
        Value::array_t& list = v.get_ref<Value::array_t&>();
        if (depth > 0)
            for (Value& element : list)
                if (element.is_structured()) release(element, depth - 1);
        list.clear();
    } else if (v.is_object()) {
        Value::object_t& fields = v.get_ref<Value::object_t&>();
        if (depth > 0)
            for (auto& field : fields)
                if (field.second.is_structured()) release(field.second, depth - 1);
        fields.clear();
    }
}

}  // namespace kolvex
