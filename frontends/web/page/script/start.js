// The page's start: every part's listeners, the first layout and the service
// worker, then the wasm's Module (quarvelle.js, loaded after this script).
function setUpPage() {
  setUpInput();
  setUpTouch();
  setUpGamepads();
  setUpNameDialog();
  setUpTools();
  setUpToolsMenu();
  layout();
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}

QV.setUpPage = setUpPage;
