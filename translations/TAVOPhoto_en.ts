<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>AssociatedProgram</name>
    <message>
        <source>The operating system is out of memory or resources.</source>
        <translation>The operating system is out of memory or resources.</translation>
    </message>
    <message>
        <source>The specified file was not found.</source>
        <translation>The specified file was not found.</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>The specified path was not found.</translation>
    </message>
    <message>
        <source>The operating system denied access to the specified file.</source>
        <translation>The operating system denied access to the specified file.</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation.</source>
        <translation>There was not enough memory to complete the operation.</translation>
    </message>
    <message>
        <source>The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).</source>
        <translation>The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).</translation>
    </message>
    <message>
        <source>A sharing violation occurred.</source>
        <translation>A sharing violation occurred.</translation>
    </message>
    <message>
        <source>The filename association is incomplete or invalid.</source>
        <translation>The filename association is incomplete or invalid.</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because the request timed out.</source>
        <translation>The DDE transaction could not be completed because the request timed out.</translation>
    </message>
    <message>
        <source>The DDE transaction failed.</source>
        <translation>The DDE transaction failed.</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because other DDE transactions were being processed.</source>
        <translation>The DDE transaction could not be completed because other DDE transactions were being processed.</translation>
    </message>
    <message>
        <source>There is no application associated with the given filename extension.</source>
        <translation>There is no application associated with the given filename extension.</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found.</source>
        <translation>The specified dynamic-link library was not found.</translation>
    </message>
</context>
<context>
    <name>Big5</name>
    <message>
        <source>The CP950 character set is not available</source>
        <translation>The CP950 character set is not available</translation>
    </message>
</context>
<context>
    <name>BitmapDecoding</name>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>Bitmap image is not valid</translation>
    </message>
    <message>
        <source>This bitmap file ends early, after %1 bytes, before most of its picture data. Bitmap image is not valid</source>
        <translation>This bitmap file ends early, after %1 bytes, before most of its picture data. Bitmap image is not valid</translation>
    </message>
</context>
<context>
    <name>BitmapMemory</name>
    <message>
        <source>The picture is too large to open: %1 x %2 pixels need more memory than this computer has</source>
        <translation>The picture is too large to open: %1 x %2 pixels need more memory than this computer has</translation>
    </message>
    <message>
        <source>Not enough memory for a picture of %1 x %2 pixels</source>
        <translation>Not enough memory for a picture of %1 x %2 pixels</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>只能開啟本機的資料夾或照片：%1</source>
        <translation>Only a folder or picture on this computer can be opened: %1</translation>
    </message>
    <message>
        <source>Usage: TAVOPhoto [options] [PATH]
TAVO Photo Viewer: browse a folder&apos;s pictures as thumbnails.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.

Arguments:
  PATH           A folder to open, or a picture (.jpg, .bmp) to view in its
                 folder; a file:// URI is taken as its path. Without PATH the
                 program opens the start folder of its settings. Put -- before
                 a PATH that starts with &apos;-&apos;.
</source>
        <translation>Usage: TAVOPhoto [options] [PATH]
TAVO Photo Viewer: browse a folder&apos;s pictures as thumbnails.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.

Arguments:
  PATH           A folder to open, or a picture (.jpg, .bmp) to view in its
                 folder; a file:// URI is taken as its path. Without PATH the
                 program opens the start folder of its settings. Put -- before
                 a PATH that starts with &apos;-&apos;.
</translation>
    </message>
    <message>
        <source>no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); start it on a virtual display with: xvfb-run -a TAVOPhoto [PATH]</source>
        <translation>no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); start it on a virtual display with: xvfb-run -a TAVOPhoto [PATH]</translation>
    </message>
    <message>
        <source>only the first path is opened; ignored:%1</source>
        <translation>only the first path is opened; ignored:%1</translation>
    </message>
</context>
<context>
    <name>CopyToFolder</name>
    <message>
        <source>Error Message:
	%1
		%2 fails to copy to destination.

</source>
        <translation>Error Message:
	%1
		%2 fails to copy to destination.

</translation>
    </message>
    <message>
        <source>File too large for the FAT file system of the target</source>
        <translation>File too large for the FAT file system of the target</translation>
    </message>
</context>
<context>
    <name>ErrorGuard</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>FolderChooser</name>
    <message>
        <source>%1
The folder does not exist. Create it?</source>
        <translation>%1
The folder does not exist. Create it?</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>Unable to create the folder %1: %2</source>
        <translation>Unable to create the folder %1: %2</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>not a folder</translation>
    </message>
</context>
<context>
    <name>FolderEntries</name>
    <message>
        <source>Cannot open folder &apos;%1&apos;: %2</source>
        <translation>Cannot open folder &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>FolderPage</name>
    <message>
        <source>Unable to open &apos;%1&apos; directory.
</source>
        <translation>Unable to open &apos;%1&apos; directory.
</translation>
    </message>
    <message>
        <source>現在瀏覽目錄：</source>
        <translation>Now viewing folder: </translation>
    </message>
</context>
<context>
    <name>Glyphs</name>
    <message>
        <source>數碼照片瀏覽器</source>
        <translation>Digital Photo Browser</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>Unable to write to %1</translation>
    </message>
    <message>
        <source>A setting cannot hold a line break</source>
        <translation>A setting cannot hold a line break</translation>
    </message>
    <message>
        <source>%1 is not a regular file; it is read as missing</source>
        <translation>%1 is not a regular file; it is read as missing</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes; it is read as missing</source>
        <translation>%1 is larger than %2 bytes; it is read as missing</translation>
    </message>
</context>
<context>
    <name>JpegErrorText</name>
    <message>
        <source>This file is empty: it holds no picture</source>
        <translation>This file is empty: it holds no picture</translation>
    </message>
    <message>
        <source>This file is not a JPEG picture</source>
        <translation>This file is not a JPEG picture</translation>
    </message>
    <message>
        <source>This file is not a JPEG picture but a %1 picture</source>
        <translation>This file is not a JPEG picture but a %1 picture</translation>
    </message>
    <message>
        <source>There is not enough memory to open this picture</source>
        <translation>There is not enough memory to open this picture</translation>
    </message>
    <message>
        <source>This JPEG file ends early, after %1 bytes, before its picture data</source>
        <translation>This JPEG file ends early, after %1 bytes, before its picture data</translation>
    </message>
    <message>
        <source>This JPEG picture is stored in a way this program cannot read</source>
        <translation>This JPEG picture is stored in a way this program cannot read</translation>
    </message>
    <message>
        <source>This JPEG file is damaged at byte %1</source>
        <translation>This JPEG file is damaged at byte %1</translation>
    </message>
    <message>
        <source>%1. JPEG error #%2</source>
        <translation>%1. JPEG error #%2</translation>
    </message>
</context>
<context>
    <name>PageLoader</name>
    <message>
        <source>The web view could not start.</source>
        <translation>The web view could not start.</translation>
    </message>
</context>
<context>
    <name>PictureLoading</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>SelectionList</name>
    <message>
        <source>檔案名稱</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>所在路徑</source>
        <translation>Folder</translation>
    </message>
    <message numerus="yes">
        <source>現選取了 %n 個檔案</source>
        <translation>
            <numerusform>%n file selected</numerusform>
            <numerusform>%n files selected</numerusform>
        </translation>
    </message>
    <message>
        <source>大小： %1</source>
        <translation>Size: %1</translation>
    </message>
</context>
<context>
    <name>SettingsSave</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid %2: it must be at least %3</source>
        <translation>&apos;%1&apos; is not a valid %2: it must be at least %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid %2: it must be at most %3</source>
        <translation>&apos;%1&apos; is not a valid %2: it must be at most %3</translation>
    </message>
    <message>
        <source>thumbnail width</source>
        <translation>thumbnail width</translation>
    </message>
    <message>
        <source>thumbnail height</source>
        <translation>thumbnail height</translation>
    </message>
    <message>
        <source>number of pictures per row</source>
        <translation>number of pictures per row</translation>
    </message>
</context>
<context>
    <name>StartPlace</name>
    <message>
        <source>無法開啟「%1」：%2</source>
        <translation>Cannot open &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>不是資料夾，也不是照片（.jpg、.bmp）</source>
        <translation>it is neither a folder nor a picture (.jpg, .bmp)</translation>
    </message>
</context>
<context>
    <name>TCopyForm</name>
    <message>
        <source>照片檔案複製到...</source>
        <translation>Copy pictures to...</translation>
    </message>
    <message>
        <source>檔案列表</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>指定目錄：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>指定目錄</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>複製訊息：</source>
        <translation>Messages:</translation>
    </message>
    <message>
        <source>複製訊息</source>
        <translation>Copy messages</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <comment>a narrow button</comment>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>TINIForm</name>
    <message>
        <source>瀏覽器設定</source>
        <translation>Viewer Settings</translation>
    </message>
    <message>
        <source>TAVO Photo Viewer</source>
        <translation>TAVO Photo Viewer</translation>
    </message>
    <message>
        <source>預設瀏覽的路徑：</source>
        <translation>Start folder:</translation>
    </message>
    <message>
        <source>縮圖顯示形式設定</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>一行可排多少張照片：</source>
        <translation>Pictures per row:</translation>
    </message>
    <message>
        <source>圖片顯示大小：</source>
        <translation>Thumbnail size:</translation>
    </message>
    <message>
        <source>像素</source>
        <translation>px</translation>
    </message>
    <message>
        <source>一行可排多少張照片</source>
        <translation>Pictures per row</translation>
    </message>
    <message>
        <source>圖片顯示寬度（像素）</source>
        <translation>Thumbnail width (pixels)</translation>
    </message>
    <message>
        <source>圖片顯示高度（像素）</source>
        <translation>Thumbnail height (pixels)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>儲存設定</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>預設瀏覽的路徑</source>
        <translation>Start folder</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <comment>a narrow button</comment>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>TAVO Photo Viewer  數碼照片瀏覽器 - 發放日期： 2003/10/13</source>
        <translation>TAVO Photo Viewer - Released 2003/10/13</translation>
    </message>
    <message>
        <source>TAVO 照片瀏覽器</source>
        <translation>TAVO Photo Viewer</translation>
    </message>
    <message>
        <source>磁碟</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>照片瀏覽器設定</source>
        <translation>Viewer settings</translation>
    </message>
    <message>
        <source>資料夾</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>縮圖頁</source>
        <translation>Thumbnail page</translation>
    </message>
    <message>
        <source>目前資料夾的照片縮圖；按下名稱檢視照片，勾選方塊加入選取列表</source>
        <translation>Thumbnails of the current folder&apos;s pictures; click a name to view the picture, tick a box to add it to the selection list</translation>
    </message>
    <message>
        <source>檔案編輯</source>
        <translation>Open in its program</translation>
    </message>
    <message>
        <source>放大至可顯示範圍</source>
        <translation>Fit to the window</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>以 1 比 1 的方法顯示</source>
        <translation>Show at actual size</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>以逆時針方向將照片旋轉 90°</source>
        <translation>Turn the picture 90° counter-clockwise</translation>
    </message>
    <message>
        <source>以順時針方向將照片旋轉 90°</source>
        <translation>Turn the picture 90° clockwise</translation>
    </message>
    <message>
        <source>FileDescript</source>
        <translation>(no picture viewed)</translation>
    </message>
    <message>
        <source>照片檢視區</source>
        <translation>Picture area</translation>
    </message>
    <message>
        <source>照片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>目前檢視的照片</source>
        <translation>The picture being viewed</translation>
    </message>
    <message>
        <source>預覽檢視區</source>
        <translation>Preview area</translation>
    </message>
    <message>
        <source>預覽</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>選取列表中目前項目的照片</source>
        <translation>The picture of the selection list&apos;s current row</translation>
    </message>
    <message>
        <source>複製目前選取列表中的所有檔案</source>
        <translation>Copy every file of the selection list</translation>
    </message>
    <message>
        <source>從選取列表中，刪除目前項目，檔案並不影響</source>
        <translation>Remove the current row from the selection list; the file is left as it is</translation>
    </message>
    <message>
        <source>消除選取列表的內容</source>
        <translation>Clear the selection list</translation>
    </message>
    <message>
        <source>選取列表</source>
        <translation>Selection list</translation>
    </message>
    <message>
        <source>頁面</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>縮圖瀏覽</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>個別瀏覽</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>已選取照片</source>
        <translation>Selection</translation>
    </message>
</context>
<context>
    <name>tavo::CopyRunReport</name>
    <message>
        <source>%1 copied as %2</source>
        <translation>%1 copied as %2</translation>
    </message>
    <message>
        <source>%1 / %2 個檔案，%3 / %4</source>
        <translation>%1 / %2 files, %3 / %4</translation>
    </message>
</context>
<context>
    <name>tavo::DriveComboBox</name>
    <message>
        <source>&apos;%1&apos; is not a mounted volume</source>
        <translation>&apos;%1&apos; is not a mounted volume</translation>
    </message>
</context>
<context>
    <name>tavo::StringGrid</name>
    <message>
        <source>Grid index out of range</source>
        <translation>Grid index out of range</translation>
    </message>
</context>
<context>
    <name>tavo::TCopyForm</name>
    <message>
        <source>此步驟將會把以下檔案複製到你所指定的目錄裡，請按
下〔瀏覽〕選擇你的目錄。然後按下〔複製〕開始複製
檔案；或按下〔取消〕關閉此視窗。</source>
        <translation>Copies the files below into the folder you choose.
Press [...] to choose it, then [Copy] to copy them,
or [Cancel] to close this window.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>The folder %1 does not exist</translation>
    </message>
    <message numerus="yes">
        <source>目標資料夾中已有 %n 個同名檔案，要全部取代嗎？</source>
        <translation>
            <numerusform>The target folder already holds %n file of the same name. Replace it?</numerusform>
            <numerusform>The target folder already holds %n files of the same names. Replace them all?</numerusform>
        </translation>
    </message>
    <message>
        <source>全部取代</source>
        <translation>Replace all</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>有 %n 張照片無法複製。</source>
        <translation>
            <numerusform>%n picture could not be copied.</numerusform>
            <numerusform>%n pictures could not be copied.</numerusform>
        </translation>
    </message>
    <message>
        <source>複製完成！</source>
        <translation>Copy complete!</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened: %2</source>
        <translation>The folder %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>略過這些</source>
        <translation>Skip those</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 for the copies: %2 more is needed</source>
        <translation>There is not enough free space in %1 for the copies: %2 more is needed</translation>
    </message>
    <message>
        <source>複製已取消：已複製 %1 張照片，共 %2 張。</source>
        <translation>Copy cancelled: %1 of %2 pictures copied.</translation>
    </message>
</context>
<context>
    <name>tavo::TINIForm</name>
    <message>
        <source>設定值已經更新！</source>
        <translation>The settings have been updated!</translation>
    </message>
</context>
<context>
    <name>tavo::TMainForm</name>
    <message>
        <source>所選項目已經在選取列表中。</source>
        <translation>The chosen picture is already in the selection list.</translation>
    </message>
    <message>
        <source>Viewer Error: Please check the javascript which state in &apos;C++ function: DriveCombox1Change()&apos;!!</source>
        <translation>Viewer Error: Please check the javascript which state in &apos;C++ function: DriveCombox1Change()&apos;!!</translation>
    </message>
</context>
<context>
    <name>tavo::WebView</name>
    <message>
        <source>無法顯示縮圖頁。</source>
        <translation>The thumbnail page cannot be shown.</translation>
    </message>
</context>
<context>
    <name>tavo::WindowPlaceKeeper</name>
    <message>
        <source>the window&apos;s place is not kept: %1</source>
        <translation>the window&apos;s place is not kept: %1</translation>
    </message>
</context>
</TS>
