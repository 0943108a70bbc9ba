#pragma once
// The module functions of the module base: named commands selected by "func_name" (any letter
// case), run on the caller's thread with their results written into the request. 1 done (also
// when a needed key is missing and nothing was done), -1 failed ("retcode" and "retstring" set),
// 0 for a missing or unknown name.

class CModuleInterfaceBase;
class CQLBaseRequest;

class CModuleFunctions {
 public:
  static int Call(CModuleInterfaceBase& module, CQLBaseRequest& request);
};
