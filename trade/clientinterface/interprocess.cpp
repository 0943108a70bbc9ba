#include "clientinterface/interprocess.h"

#include "clientinterface/CIPCPacketHelper.h"
#include "clientinterface/CModuleInterfaceManager.h"
#include "clientinterface/CQLBaseRequest.h"
#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/IPCRegRecord.h"
#include "clientinterface/ipcnotify.h"
#include "util/TLLocalization.h"

// The registry lives as long as the library: statics of the library go after the engine's close.
CRegisterReceive g_regIPC;

namespace {

constexpr int kMarkRoom = 32;

pendrel::CString Decimal(unsigned int value) {
  pendrel::CString text;
  text.Format("%u", value);
  return text;
}

}  // namespace

int _handle_ipc_response(CQLBaseResponse& response) { return g_regIPC.OnReceiveData(response); }

bool CModuleInterfaceManager::IsIPCModule(const char* name) { return IPC_QueryPID(name, nullptr, 0) > 0; }

void CModuleInterfaceManager::BindIPCTransport() {
  IPCRecvCallback receive;
  receive.bind(this, &CModuleInterfaceManager::BindIPCReceiveData);
  IPC_BindRecv(receive);
}

int CModuleInterfaceManager::SendIPCRequest(CQLBaseRequest& request, unsigned int contextId) {
  const unsigned int processKey = request.GetKeyValue("ipc_pid");
  const pendrel::CString mark = request.GetValue("ipc_mark");
  if (processKey == 0 && mark.IsEmpty()) return 0;
  CIPCPacketHelper helper;
  helper.m_dwReceiverID = request.GetKeyValue("ipc_receid");
  helper.m_dwContextID = contextId;
  pendrel::tlstring converted;
  const char* text = request.GetValueRef("ipc_send");
  int textLength = -1;
  if (text != nullptr) text = pendrel::TL_L10N_OutputString(text, textLength, converted, nullptr, 0);
  helper.m_pText = text;
  helper.m_nTextLength = text != nullptr ? textLength : 0;
  helper.m_pPayload = request.GetSmartBufData();
  helper.m_nPayloadLength = request.GetSmartBufLength();
  int length = 0;
  const char* packet = helper.PacketIPCSendData(length);
  if (packet == nullptr || length < 1) return -1;
  const int sent = processKey != 0 ? IPC_Send(processKey, packet, length)
                                   : IPC_Send(mark.c_str(), packet, length, request.GetKeyValue("ipc_option"));
  return sent < 0 ? -1 : 1;
}

void CModuleInterfaceManager::BindIPCReceiveData(unsigned int senderKey, const char* data, unsigned int length) {
  char mark[kMarkRoom] = {};
  if (IPC_QueryProductMark(senderKey, mark, kMarkRoom) != IPC_MARK_BYTES) return;
  CIPCPacketHelper helper;
  if (length > 0x7FFFFFFFu || helper.UnpacketIPCReceiveData(data, static_cast<int>(length)) != 0) return;
  auto* response = new CQLBaseResponse(0, IPC_EVENT_KEY, nullptr);
  response->SetValue("sessionid", Decimal(senderKey).c_str());
  response->SetValue("commid", Decimal(helper.m_dwContextID).c_str());
  response->SetSmartBuf(helper.m_pPayload, helper.m_nPayloadLength);
  if (!helper.m_strReceivedText.IsEmpty()) response->SetValue("recestring", helper.m_strReceivedText.c_str());
  response->SetValue("ipc_sendmark", mark);
  if ((g_regIPC.OnReceiveData(*response) & 1) == 0) delete response;
}
