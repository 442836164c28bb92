/*
 * Turns runtime error numbers into the descriptions the error box shows, and maps any captured
 * exception onto a RuntimeError by its standard exception type.
 */
#include "runtime_error.h"

#include <new>

namespace forms {

namespace {

const char *describe(RuntimeError::Number number)
{
    switch (number) {
    case RuntimeError::Overflow:
        return "溢出";
    case RuntimeError::OutOfMemory:
        return "内存溢出";
    case RuntimeError::SubscriptOutOfRange:
        return "下标越界";
    case RuntimeError::InvalidProcedureCall:
        return "无效的过程调用或参数";
    case RuntimeError::InvalidPropertyValue:
        return "无效的属性值";
    }
    // A value outside the enum's names, which an int cast to Number can hold, falls through to
    // this general description.
    return "应用程序定义的错误";
}

} // namespace

RuntimeError::RuntimeError(Number number)
    : RuntimeError(number, describe(number))
{}

RuntimeError RuntimeError::fromException(std::exception_ptr error)
{
    // Rethrowing sorts the exception by type; RuntimeError is caught first, and any other
    // std::exception keeps its what() text under InvalidProcedureCall.
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError &e) {
        return e;
    } catch (const std::overflow_error &) {
        return RuntimeError(Overflow);
    } catch (const std::out_of_range &) {
        return RuntimeError(SubscriptOutOfRange);
    } catch (const std::bad_alloc &) {
        return RuntimeError(OutOfMemory);
    } catch (const std::length_error &) {
        return RuntimeError(OutOfMemory);
    } catch (const std::exception &e) {
        return RuntimeError(InvalidProcedureCall, e.what());
    } catch (...) {
        return RuntimeError(InvalidProcedureCall);
    }
}

} // namespace forms
